#pragma once
// A persistent helper object: tells listeners when the application is paused and resumed, and
// hosts routines that must outlive the scene that started them.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/helpers/BrimbleEvent.h"

namespace game {

class BrimbleHelper : public engine::Behaviour {
 public:
  static inline const BrimbleEvent<> ApplicationPaused;
  static inline const BrimbleEvent<> ApplicationUnpaused;

  // Start-up, before the first scene: the object "BrimbleHelper", kept across scene loads.
  static void Initialize();
  // Start-up, at registration: drops every listener left from before.
  static void ClearSubscribers();
  static BrimbleHelper* instance() { return _instance.get(); }

  engine::RoutineHandle BeginCoroutine(engine::Routine routine);
  void EndCoroutine(engine::RoutineHandle& handle);
  // Nothing in the game calls this yet; kept as the helper's routine contract.
  void EndAllCoroutines();

  void OnApplicationPause(bool paused) override;

 private:
  static inline const WorldLocal<engine::Ref<BrimbleHelper>> _instance;
};

// A second routine host, made on first use (the review prompt runs its routines here).
class BrimbleCoroutineRunner : public engine::Behaviour {
 public:
  static BrimbleCoroutineRunner* Instance();

 private:
  static inline const WorldLocal<engine::Ref<BrimbleCoroutineRunner>> _instance;
};

}  // namespace game
