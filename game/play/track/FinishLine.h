#pragma once
// The trigger across the track that counts laps and ends drift, mountain and night runs. It acts
// only while the run is on (RUNNING or PAUSED): a replay's car crossing it must not end the run
// under the playback.

#include "engine/core/Object.h"

namespace game {

class DirectionChecker;

class FinishLine : public engine::Behaviour {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  bool isMountainDriftTrack = false;
  engine::Ref<DirectionChecker> directionChecker;

 private:
  bool warnedNoLevel_ = false;
  bool warnedNoChecker_ = false;
};

}  // namespace game
