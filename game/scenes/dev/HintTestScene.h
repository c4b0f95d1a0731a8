#pragma once
// Scene 117 "hint-test": the first scene's text and hint objects on a dark stage, which starts a
// faded change to the overworld at once, so that a window check can catch the loading screen's
// hint while the loading scene holds the overworld for the hint's time.

namespace engine {
class World;
}

namespace game {

inline constexpr int kHintTestScene = 117;
inline constexpr float kHintTestFadeTime = 0.5f;  // s to black, and as long back

void BuildHintTestScene(engine::World& world);

}  // namespace game
