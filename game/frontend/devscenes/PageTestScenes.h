#pragma once
// Developer scenes that show front-end pages on their own, as the main menu's pages show them:
// the leaderboard page (opened once the store service has signed the player in) and the three
// settings pages side by side.

namespace engine {
class World;
}

namespace game {

inline constexpr int kLeaderboardTestScene = 131;
inline constexpr int kSettingsTestScene = 132;

void BuildLeaderboardTestScene(engine::World& world);
void BuildSettingsTestScene(engine::World& world);

}  // namespace game
