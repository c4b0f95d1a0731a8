#pragma once
// The world's recorder and player of runs. The car controller hands it the inputs it used at
// the end of every physics step and asks it for recorded inputs before reading the player's.
// Recording and playback come with the replay format; until then nothing is recorded and no
// recorded input is ever answered.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class CarController;

class ReplayManager : public engine::Behaviour {
 public:
  enum class ReplayState { Idle = 0, Recording = 1, Playback = 2 };

  // The recorded run's car and look (the samples come with the replay format).
  struct ReplayData {
    int32_t replayVersion = 2;
    int32_t carIndex = 0;   // Car model 0..5
    int32_t carColor = 0;   // Colour index, as saved under "SELECTED_COLOR"
    int32_t carLivery = 0;  // Livery index, as saved under "SELECTED_LIVERY"
  };
  // A recording or a replay being played.
  struct ReplayInstance {
    ReplayData data;
    bool isGhost = false;
  };

  // The manager; on first use a persistent object "ReplayManager" carrying it is made.
  static ReplayManager& Instance();

  ReplayState CurrentState() const { return replayState; }

  // The inputs a car used in this physics step: its smoothed throttle, steering and brake, its raw
  // handbrake and its drivetrain's gear.
  void UpdatePlayerInputs(CarController* car, float throttle, float steering, float brake, float handbrake,
                          int32_t gear);
  // The recorded inputs for the car controller; false when nothing plays back.
  bool OverrideInputForPlayback(float& throttle, float& brake, float& steering, float& handbrake, int32_t& gear);

  // The run ended: keeps the recording as the run's when `storeRecording`, else drops it. For
  // now only the calls are kept.
  void NotifyEventEnded(bool storeRecording);
  std::vector<bool> eventsEnded;  // storeRecording of each call

  // The last run's recording in the replay format (its XML text, not compressed whatever the
  // name says); empty when there is none, as there always is until runs are recorded.
  std::vector<uint8_t> GetlastReplayDataCompressed() const { return lastReplayData; }
  std::vector<uint8_t> lastReplayData;

  // The replay being played (or raced as a ghost); empty when none.
  std::shared_ptr<ReplayInstance> currentReplay;
  // The data of the replay being played back, or nullptr when none plays back.
  const ReplayData* PlaybackData() const {
    return replayState == ReplayState::Playback && currentReplay ? &currentReplay->data : nullptr;
  }

  ReplayState replayState = ReplayState::Idle;
};

}  // namespace game
