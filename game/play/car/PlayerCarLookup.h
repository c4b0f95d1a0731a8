#pragma once
// The player car of the running drivable scene: the overworld's, else the event's, else the
// garage's (drive-test included).

#include "engine/core/Object.h"

namespace game {

class PlayerManager;

namespace PlayerCarLookup {
PlayerManager* Manager();
// The car object; nullptr when no scene has one yet.
engine::GameObject* Car();
}  // namespace PlayerCarLookup

}  // namespace game
