#pragma once
// The camera of a replay being watched, added to the main camera while playback runs and taken
// off when it stops. For now it only marks the watching camera: the follow view stays on and
// there are no cinematic, zoom or free-flying views yet.

#include "engine/core/Object.h"

namespace game {

class ReplayCamera : public engine::Behaviour {};

}  // namespace game
