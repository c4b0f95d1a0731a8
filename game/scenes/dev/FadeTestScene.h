#pragma once
// Scene 113 "fade-test": a lit stage that starts a faded change to the main menu as soon as it
// is up, with a slow fade, so that a window check can catch the overlay mid-fade.

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace game {

inline constexpr int kFadeTestScene = 113;
inline const engine::Vec4 kFadeTestBackground{0.1f, 0.3f, 0.1f, 1.0f};  // Dark green
inline constexpr float kFadeTestFadeTime = 2.0f;  // s to white, and as long back

void BuildFadeTestScene(engine::World& world);

}  // namespace game
