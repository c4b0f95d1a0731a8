#pragma once
// The "ReplayOverlay" of an event scene: the replay screen (a canvas, hidden until a replay
// plays) with the play/pause, camera, back, hide, rewind and fast-forward buttons and the
// progress bar, and the full-screen show region (its own canvas, shown while the screen is
// hidden).

#include "engine/core/World.h"

namespace game {

namespace ReplayOverlayBuilder {
engine::GameObject* Build(engine::World& world);
}  // namespace ReplayOverlayBuilder

}  // namespace game
