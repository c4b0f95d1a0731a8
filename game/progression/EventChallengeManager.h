#pragma once
// The event-challenge service: one persistent instance, made on first use. The challenge
// definitions, run statistics and completion come with the challenge service itself.

#include "engine/core/Object.h"

namespace game {

class EventChallengeManager : public engine::Behaviour {
 public:
  static EventChallengeManager* Instance();

 private:
  static engine::Ref<EventChallengeManager> instance_;
};

}  // namespace game
