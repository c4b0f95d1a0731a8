#pragma once
// Marks the obstacle-course overlay's object; it has no behaviour of its own.

#include "engine/core/Object.h"

namespace game {

class DriftkhanaShowOverlay : public engine::Behaviour {};

}  // namespace game
