#pragma once
// Developer scenes of the front end: its pages and the store service's screens on their own, for
// the window checks.
//
// "leaderboard-test" (131): the leaderboard page on a screen canvas, opened once the store service
// has signed the player in, as the main menu opens it long after start-up.
//
// "settings-test" (132): the three settings pages side by side.
//
// "store-screens" (121): the store service's own screens over a plain backdrop. Key 1 signs out
// and in again through the sign-in screen (shown while the service answers), 2 opens the
// achievements, 3 the first drift circuit's board (with a few stand-in players' scores on it).
//
// "pages-test" (122): the menu pages' contents on a page-sized panel. Keys 1 to 4 show the
// credits, then the keyboard's, the letter pad's and the shape pad's bindings.

namespace engine {
class SceneTable;
class World;
}  // namespace engine

namespace game {

inline constexpr int kLeaderboardTestScene = 131;
inline constexpr int kSettingsTestScene = 132;
inline constexpr int kStoreScreensScene = 121;
inline constexpr int kPagesTestScene = 122;

// Registers the four scenes by number and name.
void RegisterFrontendTestScenes(engine::SceneTable& table);

void BuildLeaderboardTestScene(engine::World& world);
void BuildSettingsTestScene(engine::World& world);
void BuildStoreScreensScene(engine::World& world);
void BuildPagesTestScene(engine::World& world);

}  // namespace game
