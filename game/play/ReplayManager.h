#pragma once
// The world's recorder and player of runs. While a run is in the running state it samples the
// player car every 5 physics steps; at game over the recording stays as the last run, whose
// replay bytes the scoring keeps as the personal-best replay and uploads with the score. The same
// records play back three ways: the last run watched again, a downloaded replay watched, and a
// ghost car racing beside the player.
//
// The car controller hands it the inputs it used at the end of every physics step and asks it for
// recorded inputs before reading the player's. Its own physics step runs before the car
// controllers', so the first running step takes key 0.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/play/replay/ReplayData.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AxisCarController;
class CarController;
class PlayerManager;

class ReplayManager : public engine::Behaviour {
 public:
  enum class ReplayState { Idle = 0, Recording = 1, Playback = 2 };

  using Vector3Serializer = replay::Vector3Serializer;
  using RotationApproximate = replay::RotationApproximate;
  using ReplayKey_Car = replay::ReplayKey_Car;
  using ReplayData = replay::ReplayData;

  // A recording, or a replay being played (watched or raced as a ghost).
  struct ReplayInstance {
    ReplayInstance() = default;
    explicit ReplayInstance(ReplayData d) : data(std::move(d)) {}
    engine::Ref<AxisCarController> car;
    engine::Ref<engine::Rigidbody> carRB;
    int32_t currentFrame = 0;        // Key index; below 0 after a rewind past the start
    float currentTime = 0.0f;        // s played
    float timeIntoKeyframe = 0.0f;   // s since the current key
    float timeSinceKeyframe = 0.0f;  // Frame time accumulated while recording
    int32_t framesIntoKeyframe = 0;  // Physics steps since the last key
    ReplayData data;
    bool isGhost = false;
  };

  static constexpr float MIN_TIME_SCALE = 0.1f;
  static constexpr float MAX_TIME_SCALE = 3.0f;
  static constexpr int FRAMES_PER_KEYFRAME = 5;
  static constexpr int REPLAY_VERSION_CURRENT = 2;
  static constexpr int REPLAY_FRAMERATE = 10;
  static constexpr size_t kKeyCapacity = 18000;  // 30 minutes of keys, reserved up front
  static constexpr const char* PLAY_PAUSE = "PlayPause";
  static constexpr const char* REWIND = "Rewind";
  static constexpr const char* FAST_FORWARD = "FastForward";
  static constexpr const char* TOGGLE_HUD = "ToggleHud";
  static constexpr const char* EXIT = "Exit";

  // The manager; on first use a persistent object "ReplayManager" carrying it is made.
  static ReplayManager& Instance();

  int ExecutionOrder() const override { return -200; }
  void FixedUpdate() override;
  void Update() override;

  ReplayState CurrentState() const { return replayState; }

  // A run begins (Play): the ghost is forgotten and may start again with the recording.
  void StartRound();
  // The inputs a car used in this physics step: its smoothed throttle, steering and brake, its raw
  // handbrake and its drivetrain's gear. Takes a key when one is due.
  void UpdatePlayerInputs(CarController* car, float throttle, float steering, float brake, float handbrake,
                          int32_t gear);
  // The run ended: the recording is kept as the last run when `storeRecording`, else dropped; a
  // ghost stops where it stands.
  void NotifyEventEnded(bool storeRecording);

  // The last recording's replay bytes (its XML, not compressed whatever the name says); empty
  // when there is none.
  std::vector<uint8_t> GetlastReplayDataCompressed();
  // Replay bytes to a record; nullptr (with the reason logged) for bytes it refuses.
  static std::unique_ptr<ReplayData> GetReplayDataFromCompressedBuffer(std::vector<uint8_t> compressed);

  // Watches a downloaded replay: sets the replay state and changes to its scene. False (nothing
  // changed) when it names no event scene of the game.
  bool StartReplayFromReplayData(const ReplayData& data);
  bool HasRecordingOrReplay() const;
  // Watches the last recording, or else the current replay, on the player car.
  void StartPlayback();
  void EndReplay();
  void StopPlayback();
  // The recorded inputs for the car controller; false when nothing plays back.
  bool OverrideInputForPlayback(float& throttle, float& brake, float& steering, float& handbrake, int32_t& gear);

  void SetPendingGhostData(std::shared_ptr<const ReplayData> data, Leaderboard forBoard,
                           LeaderboardTypes::GhostCarFilterType filter);
  bool HasGhostReplayData(Leaderboard forBoard, LeaderboardTypes::GhostCarFilterType filter) const;
  void ClearPendingGhostData();
  void ClearRecording();

  const ReplayData* CurrentReplayData() const { return currentReplay ? &currentReplay->data : nullptr; }
  int32_t CurrentReplayCarIndex() const { return currentReplay ? currentReplay->data.carIndex : 0; }
  // The current key over the key count, within 0..1; 0 without keys.
  float CurrentReplayProgressPCT() const;
  // The data of the replay being watched, or nullptr when none plays back.
  const ReplayData* PlaybackData() const {
    return replayState == ReplayState::Playback && currentReplay ? &currentReplay->data : nullptr;
  }

  static int8_t NormalizedFloatToSByte(float f) { return replay::NormalizedFloatToSByte(f); }
  static float SByteToNormalizedFloat(int8_t b) { return replay::SByteToNormalizedFloat(b); }
  // The time scale that a fast-forward axis asks for: 1 up to 0.1, then 0.1 to 3 with the
  // square of the press.
  static float FastForwardTarget(float axis);
  static float SecondPerKeyframe() { return 0.1f; }

  // The developer's replay files (debug builds only): the folder "Replays" beside the data
  // folder, written as gzip and read as gzip or zlib.
  static std::filesystem::path ReplayFolderPath();
  static std::filesystem::path FindAvailableFileName(const std::filesystem::path& folder, std::string_view sceneName);
  bool WriteReplayFile_Test(const std::vector<uint8_t>& replayBytes);
  void LoadLocalReplay();
  bool LoadReplayFromFile(const std::filesystem::path& pathName);
  void TestReplay();
  void FastForwardPlayback();

  double playbackStartTime = 0.0;
  float playbackSpeed = 1.0f;  // 0 paused, -1 rewinding, else the time scale
  std::shared_ptr<ReplayInstance> currentReplay;
  std::shared_ptr<ReplayInstance> currentRecording;
  ReplayState replayState = ReplayState::Idle;
  std::shared_ptr<const ReplayData> pendingGhostReplayData;
  Leaderboard pendingGhostLeaderboard = Leaderboard::Drift_Tutorial_1;
  LeaderboardTypes::GhostCarFilterType pendingGhostFilterType = LeaderboardTypes::GhostCarFilterType::None;
  bool startedGhost = false;

 private:
  static PlayerManager* FindPlayerManager();
  static AxisCarController* FindPlayerCar();
  void StartRecording(AxisCarController& car);
  void StartGhostPlayback(const ReplayData& ghostData);
  void UpdatePlayback(const std::shared_ptr<ReplayInstance>& replay);
  void PlaybackControls();
  bool fullLogged_ = false;  // The recording reached its key limit
};

}  // namespace game
