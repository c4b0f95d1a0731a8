#pragma once
// The leaderboard page's content, built under a menu page's content object: the filter row, the
// eight rows (rank, name, car, score and a replay mark, each a replay button) and the status
// panel, with the page component on "LeaderboardManager".

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

// Returns the page's first selectable control (the filter row).
engine::GameObject* BuildLeaderboardPageContent(engine::World& world, engine::Transform* content);

}  // namespace game
