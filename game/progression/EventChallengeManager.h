#pragma once
// The event-challenge service: one persistent instance, made on first use. For now it keeps the
// notices of a run (with the game state each came in); the challenge definitions, run
// statistics and completion come with the challenge service itself.

#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class EventChallengeManager : public engine::Behaviour {
 public:
  static EventChallengeManager* Instance();

  // A run starts (Play on the pre-game screen), ends (game over) or the car crashes.
  void NotifyEventStarted();
  void NotifyEventEnded(bool finishedEvent);
  void NotifyCrashed();
  // The car fell into water.
  void NotifyFellIntoWater();
  // Course elements: a clipping point's award (times the multiplier), a finished donut or spin
  // zone, a smashed bonus block, a drift line's award (times the multiplier) and whether it was
  // perfect.
  void NotifyClippingPoint(int bonusPoints);
  void NotifyDonut();
  void NotifySpinZone();
  void NotifyBonusBlock();
  void NotifyDriftLine(int points, bool perfect);

  struct Notice {
    enum class Kind {
      EventStarted, EventEnded, Crashed, FellIntoWater,
      ClippingPoint, Donut, SpinZone, BonusBlock, DriftLine
    };
    Kind kind;
    bool finishedEvent;  // EventEnded only; DriftLine: perfect
    int gameState;       // GameStates::currentState when the notice came
    int points = 0;      // ClippingPoint and DriftLine
  };
  std::vector<Notice> notices;

 private:
  static inline const WorldLocal<engine::Ref<EventChallengeManager>> instance_;
};

}  // namespace game
