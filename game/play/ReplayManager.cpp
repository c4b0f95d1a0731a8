/*
 * Records the player's car as a list of keys and plays such lists back, either as a replay to
 * watch or as a ghost beside the player. FixedUpdate opens recordings, starts the ghost and moves
 * the replayed car, UpdatePlayerInputs appends keys, and Update reads the replay controls. They
 * share replayState, currentRecording and currentReplay; a ghost uses currentReplay while the
 * state stays Recording. A replay from data first loads its scene through
 * StartReplayFromReplayData and needs StartPlayback afterwards to bind it to the car there.
 */
#include "game/play/ReplayManager.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Compression.h"
#include "engine/platform/Files.h"
#include "game/GameServices.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/GameStates.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/replay/ReplayCamera.h"
#include "game/play/replay/ReplayControlsOverlay.h"
#include "game/play/replay/ReplayDebugPicker.h"
#include "game/play/replay/ReplayXml.h"
#include "game/play/replay/TouchReplayControls.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/progression/WorldManager.h"
#include "game/scenes/SceneNames.h"
#include "game/play/effects/Smoke.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/sound/SoundController.h"

namespace game {

namespace {

const WorldLocal<engine::Ref<ReplayManager>> instance;

constexpr float kKeyTime = 0.1f;  // FRAMES_PER_KEYFRAME physics steps of 0.02 s
const engine::Vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The upper bound is exclusive: kFirstEvent + kEventCount is already outside.
bool IsEventScene(int number) {
  return number >= SceneNames::kFirstEvent && number < SceneNames::kFirstEvent + SceneNames::kEventCount;
}

// Looked up afresh on each call; the result is null when the current world has no such object, so
// callers test it.
ReplayControlsOverlay* Overlay() {
  engine::GameObject* object = engine::World::Current().Find("ReplayOverlay");
  return object ? object->GetComponent<ReplayControlsOverlay>() : nullptr;
}

engine::GameObject* MainCamera() { return engine::World::Current().FindWithTag("MainCamera"); }

}  // namespace

// Creates the manager on first use, and again if the stored reference has become empty.
// DontDestroyOnLoad carries it, with the recording and the pending ghost it holds, across scene
// changes.
ReplayManager& ReplayManager::Instance() {
  engine::World& world = engine::World::Current();
  ReplayManager* manager = instance.get();
  if (!manager) {
    engine::GameObject* object = world.CreateObject("ReplayManager");
    world.DontDestroyOnLoad(object);
    manager = object->AddComponent<ReplayManager>();
    instance = manager;
  }
  return *manager;
}

// WorldManager's player manager wins whenever it is set, and the level's is the fallback. Both can
// be missing, so callers must handle null.
PlayerManager* ReplayManager::FindPlayerManager() {
  if (PlayerManager* overworld = WorldManager::playerManager) return overworld;
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->playerManager.get() : nullptr;
}

AxisCarController* ReplayManager::FindPlayerCar() {
  PlayerManager* manager = FindPlayerManager();
  engine::GameObject* car = manager ? manager->PlayerObject.get() : nullptr;
  return car ? car->GetComponent<AxisCarController>() : nullptr;
}

// Recording start, ghost start and playback motion.
void ReplayManager::FixedUpdate() {
  // A recording belongs to its car: once the car has gone with its scene, the next run records
  // anew. No run starts recording while its scene is being left (a restart's fade).
  bool recording = replayState == ReplayState::Recording && currentRecording && currentRecording->car;
  if (GameStates::currentState == GameStates::RUNNING && !recording && !AutoFade::IsLoadingAScene()) {
    BrimbleDebug::Log("Starting recording.");
    // With no car found yet, nothing is set, so the next physics step tries again.
    if (AxisCarController* car = FindPlayerCar()) StartRecording(*car);
    // One attempt per round: StartGhostPlayback sets startedGhost even when it gets no car, and
    // StartRound clears it. The currentReplay test keeps a ghost from replacing a replay already
    // under way.
    if (pendingGhostReplayData && !currentReplay && !startedGhost) {
      BrimbleDebug::Log("Starting ghost playback!");
      StartGhostPlayback(*pendingGhostReplayData);
    } else {
      BrimbleDebug::Log("Not playing ghost. pendingGhostReplayData:{0}. currentReplay != null: {1}. startedGhost: {2} ",
                        pendingGhostReplayData != nullptr, currentReplay != nullptr, startedGhost);
    }
  }
  if (currentReplay) UpdatePlayback(currentReplay);
}

// Always makes a new instance, so a replay still sharing the previous one is not disturbed. The
// car index, livery and colour are taken now, as the run starts.
void ReplayManager::StartRecording(AxisCarController& car) {
  auto recording = std::make_shared<ReplayInstance>();
  recording->car = &car;
  recording->carRB = car.GetComponent<engine::Rigidbody>();
  recording->currentFrame = 0;
  ReplayData& data = recording->data;
  data.carIndex = PlayerManager::GetCarConstant();
  data.carLivery = SaveGame::GetInt("SELECTED_LIVERY", 0);
  data.carColor = SaveGame::GetInt("SELECTED_COLOR", 0);
  data.replayVersion = REPLAY_VERSION_CURRENT;
  // Reserved up front to spare the vector from growing during the run; GetlastReplayDataCompressed
  // gives back the unused room.
  data.keys.reserve(kKeyCapacity);
  // StartReplayFromReplayData later finds the scene to load by this name.
  data.levelName = car.world().activeScene().name;
  currentRecording = std::move(recording);
  playbackStartTime = engine::Time::time();
  replayState = ReplayState::Recording;
  fullLogged_ = false;
}

// Leaves replayState alone, so the player's run goes on recording beside the ghost. UpdatePlayback
// moves the ghost; OverrideInputForPlayback declines while the state is not Playback.
void ReplayManager::StartGhostPlayback(const ReplayData& ghostData) {
  startedGhost = true;
  PlayerManager* manager = FindPlayerManager();
  engine::GameObject* ghost = manager ? manager->CreateCar(ghostData.carIndex, &ghostData) : nullptr;
  if (!ghost) {
    BrimbleDebug::LogError("Couldn't spawn a ghost car for replay!");
    return;
  }
  // A ghost is only seen: no setup text, no drift assist, no sound of its own, no name plate, and
  // no smoke (the smoke follows the player's slide).
  if (Setup* setup = ghost->GetComponent<Setup>()) setup->SetEnabled(false);
  if (Arcader* assist = ghost->GetComponent<Arcader>()) assist->SetEnabled(false);
  for (Smoke* smoke : ghost->GetComponentsInChildren<Smoke>(true)) smoke->SetEnabled(false);
  if (SoundController* sound = ghost->GetComponent<SoundController>()) sound->SetEnabled(false);
  if (engine::Transform* information = ghost->transform().Find("Information")) {
    information->gameObject()->SetActive(false);
  }
  auto replay = std::make_shared<ReplayInstance>(ghostData);
  replay->car = ghost->GetComponent<AxisCarController>();
  replay->carRB = ghost->GetComponent<engine::Rigidbody>();
  // At its last key a ghost only drops its replay, without the GameOver that EndReplay brings.
  replay->isGhost = true;
  currentReplay = std::move(replay);
}

// Advances a replay by one physics step and places the car between key currentFrame and the next.
// Keys change by counting steps, not by comparing summed time. With five steps of 0.02 s to a key,
// three steps into key 10 the blend is 0.6, and the fifth step moves to key 11 with blend 0.
// Without a car or body nothing advances, which holds a loaded replay at its start until
// StartPlayback.
void ReplayManager::UpdatePlayback(const std::shared_ptr<ReplayInstance>& held) {
  // Held here: ending the replay below forgets the manager's own handle.
  std::shared_ptr<ReplayInstance> replay = held;
  engine::Rigidbody* body = replay->carRB.get();
  if (!replay->car || !body) return;
  float step = engine::Time::fixedDeltaTime();
  // Only rewinding uses the speed here. Going forward, dt is a full step whatever the speed; pause
  // and fast forward are left to the time scale.
  float dt = playbackSpeed < 0.0f ? step * playbackSpeed : step;
  replay->currentTime += dt;
  replay->timeIntoKeyframe += dt;
  if (dt > 0.0f) {
    // At or past the key's last step: after a rewind the count may start above it.
    if (++replay->framesIntoKeyframe >= FRAMES_PER_KEYFRAME) {
      replay->framesIntoKeyframe = 0;
      replay->timeIntoKeyframe = 0.0f;
      replay->currentFrame += 1;
    }
  } else {
    if (--replay->framesIntoKeyframe <= 0) {
      replay->framesIntoKeyframe += FRAMES_PER_KEYFRAME;
      // Stepping back out of key 7 lands on key 6 with blend 1, the same pose as key 7 with blend
      // 0, so the car does not jump.
      replay->timeIntoKeyframe = kKeyTime;
      replay->currentFrame -= 1;
    }
  }
  const std::vector<ReplayKey_Car>& keys = replay->data.keys;
  size_t i = static_cast<size_t>(std::max(replay->currentFrame, 0));
  // Written as i + 1 because size() - 1 would wrap round on an empty list. The last key serves
  // only as the end of a blend: with 10 keys, playback ends when currentFrame reaches 9.
  if (i + 1 < keys.size()) {
    // Kinematic, so forces and collisions do not push the car off the recorded path.
    if (!body->isKinematic()) body->SetKinematic(true);
    const ReplayKey_Car& a = keys[i];
    const ReplayKey_Car& b = keys[i + 1];
    // Rewound before the first key, the car stands at it.
    float t = replay->currentFrame < 0 ? 0.0f : std::clamp(replay->timeIntoKeyframe / kKeyTime, 0.0f, 1.0f);
    engine::Vec3 va = a.velocity.ToVector3(), vb = b.velocity.ToVector3();
    body->SetVelocity(va + t * (vb - va));
    engine::Vec3 pa = a.position.ToVector3(), pb = b.position.ToVector3();
    body->MovePosition(pa + t * (pb - pa));
    body->MoveRotation(glm::slerp(a.rotation.ToQuaternion(), b.rotation.ToQuaternion(), t));
  } else {
    if (replayState == ReplayState::Playback && !replay->isGhost) EndReplay();
    // EndReplay has already cleared the handle, so this mostly serves ghosts. The comparison
    // spares a handle that no longer points to this replay.
    if (currentReplay == replay) currentReplay.reset();
  }
}

void ReplayManager::Update() {
  if (replayState == ReplayState::Recording) {
    if (!currentRecording) {
      BrimbleDebug::LogError("CurrentState == recording but there's no recording!");
    } else {
      currentRecording->timeSinceKeyframe += engine::Time::deltaTime();
    }
  }
  // Without a car the controls stay off, so they do nothing while the replay's scene is still
  // loading.
  if (replayState == ReplayState::Playback && currentReplay && currentReplay->car) PlaybackControls();
}

// Maps the trigger to a time scale, with a dead zone up to 0.1 and a square curve for fine control
// near the bottom. At 0.55, u is 0.5 and its square 0.25, a quarter of the way from MIN_TIME_SCALE
// to MAX_TIME_SCALE. The caller adds pad and touch, so f can exceed 1; the min caps it. The
// negated test also sends NaN to 1.
float ReplayManager::FastForwardTarget(float f) {
  if (!(f > 0.1f)) return 1.0f;
  float u = (f - 0.1f) / 0.9f;
  return MIN_TIME_SCALE + std::min(u * u, 1.0f) * (MAX_TIME_SCALE - MIN_TIME_SCALE);
}

// The order of the blocks decides which control wins. Rewind comes after pause and overrides it,
// and the fast-forward block runs only at a positive speed, so it touches neither a paused nor a
// rewinding replay.
void ReplayManager::PlaybackControls() {
  DirectionChecker::isDirectionCheckerDisabledInReplay = true;
  engine::Player& player = engine::Input::player();
  if (player.GetButtonDown(PLAY_PAUSE) || TouchReplayControls::getPlayPause()) {
    if (playbackSpeed != 0.0f) {
      playbackSpeed = 0.0f;
      VibrationSingleton::Pause();
    } else {
      playbackSpeed = 1.0f;
      VibrationSingleton::UnPause();
    }
    engine::Time::SetTimeScale(playbackSpeed);
  }
  // The time scale must be 1 here, even out of a pause, so that physics steps come and
  // UpdatePlayback can count them backwards. Letting go resumes forward play at 1, also when the
  // replay was paused before.
  if (player.GetAxis(REWIND) > 0.5f || TouchReplayControls::getRewind()) {
    playbackSpeed = -1.0f;
    engine::Time::SetTimeScale(1.0f);
  } else if (playbackSpeed < 0.0f) {
    playbackSpeed = 1.0f;
  }
  if (playbackSpeed > 0.0f) {
    float target = FastForwardTarget(player.GetAxis(FAST_FORWARD) + TouchReplayControls::getFastForward());
    // Uses unscaled time, since the time scale is the very thing being changed. A frame of 0.02 s
    // closes a tenth of the gap, so 1 heading for 2 becomes 1.1; from 0.2 s up the clamp lands on
    // the target without overshooting.
    float k = std::clamp(engine::Time::unscaledDeltaTime() * 5.0f, 0.0f, 1.0f);
    float scale = engine::Time::timeScale();
    scale += (target - scale) * k;
    engine::Time::SetTimeScale(scale);
    playbackSpeed = scale;
  }
  if (player.GetButtonDown(TOGGLE_HUD) || TouchReplayControls::getHide()) {
    if (ReplayControlsOverlay* overlay = Overlay()) overlay->Toggle();
  }
  // Last, so that no block above changes the time scale again after EndReplay has put it back to
  // 1.
  if (player.GetButtonDown(EXIT) || TouchReplayControls::getBack() || engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) {
    EndReplay();
  }
}

// Keeps pendingGhostReplayData, so FixedUpdate can start the same ghost again in the new round.
void ReplayManager::StartRound() {
  currentReplay.reset();
  startedGhost = false;
}

// Stores a key on the first call and then on every FRAMES_PER_KEYFRAME-th one. It counts calls,
// not time, so the spacing matches kKeyTime only if it is called once per physics step.
void ReplayManager::UpdatePlayerInputs(CarController* car, float throttle, float steering, float brake,
                                       float handbrake, int32_t gear) {
  ReplayInstance* recording = currentRecording.get();
  if (!recording || replayState != ReplayState::Recording || !car) return;
  // Other cars, such as the ghost, have a controller too; theirs must not enter the player's
  // recording.
  if (static_cast<CarController*>(recording->car.get()) != car) return;
  // Calls outside RUNNING are not counted, so a pause leaves no gap in the keys.
  if (GameStates::currentState != GameStates::RUNNING) return;
  recording->framesIntoKeyframe += 1;
  std::vector<ReplayKey_Car>& keys = recording->data.keys;
  if (!keys.empty() && recording->framesIntoKeyframe < FRAMES_PER_KEYFRAME) return;
  recording->framesIntoKeyframe = 0;
  // The reader takes no more keys than this, so a recording always reads back.
  if (keys.size() >= replay::kMaxKeys) {
    if (!fullLogged_) BrimbleDebug::LogWarning("The replay is full at {0} keys: the rest of the run is not recorded", keys.size());
    fullLogged_ = true;
    return;
  }
  ReplayKey_Car key;
  // Goes up only when a key is stored, so key.frame equals the key's index in the list.
  key.frame = recording->currentFrame++;
  if (engine::Rigidbody* body = recording->carRB.get()) {
    key.position = Vector3Serializer(body->position());
    key.rotation = RotationApproximate::From(body->rotation());
  }
  key.throttleInput = NormalizedFloatToSByte(throttle);
  key.steeringInput = NormalizedFloatToSByte(steering);
  key.brakeInput = NormalizedFloatToSByte(brake);
  // Only on or off is kept: a handbrake of 0.3 plays back as 1.
  key.handbrakeInput = handbrake > 0.0f;
  // Fits the gear to a byte; a negative gear is stored as 0.
  key.gear = static_cast<uint8_t>(std::clamp(gear, 0, 255));
  keys.push_back(key);
}

// Ends a recording and drops any replay or ghost. With storeRecording the recording stays
// available to GetlastReplayDataCompressed and StartPlayback.
void ReplayManager::NotifyEventEnded(bool storeRecording) {
  if (replayState == ReplayState::Recording) {
    replayState = ReplayState::Idle;
    if (engine::Application::isDebugBuild() && currentRecording) {
      BrimbleDebug::Log("Recored {0} frames of replay data.", currentRecording->data.keys.size());
    }
    if (!storeRecording) currentRecording.reset();
  }
  currentReplay.reset();
}

std::vector<uint8_t> ReplayManager::GetlastReplayDataCompressed() {
  if (!currentRecording) return {};
  currentRecording->data.keys.shrink_to_fit();
  return replay::WriteXml(currentRecording->data);
}

std::unique_ptr<ReplayManager::ReplayData> ReplayManager::GetReplayDataFromCompressedBuffer(
    std::vector<uint8_t> compressed) {
  // Taken before the buffer is moved into the reader, as the message at the end still needs it.
  size_t length = compressed.size();
  replay::ReadResult read = replay::ReadXml(std::move(compressed));
  switch (read.status) {
    case replay::ReadResult::Status::Ok:
      return std::make_unique<ReplayData>(std::move(*read.data));
    case replay::ReadResult::Status::Empty:
      BrimbleDebug::LogError("Error decompressing byte array into replay data.");
      return nullptr;
    case replay::ReadResult::Status::Null:
      BrimbleDebug::LogError("Replay data was null after deserializing!");
      return nullptr;
    case replay::ReadResult::Status::Refused:
      break;
  }
  BrimbleDebug::LogError("Couldn't decompress byte array into replay data. Data length: {0} Error: {1}",
                         length, read.error);
  return nullptr;
}

// Makes every check before changing anything, so a false result leaves the present run or replay
// as it was. True means the scene change has been asked for, not that the car is moving yet.
bool ReplayManager::StartReplayFromReplayData(const ReplayData& data) {
  bool named = data.levelName && !data.levelName->empty();
  if (!named && data.levelIndex < 0) {
    BrimbleDebug::Log("No level name specified in replay file!");
    return false;
  }
  // The record is outside input: it may only name one of the game's event scenes.
  int scene = named ? SceneNames::NumberOf(*data.levelName) : data.levelIndex;
  if (!IsEventScene(scene) || !world().scenes().Find(scene)) {
    BrimbleDebug::LogWarning("The replay names no event scene ({0}): not started",
                             named ? "\"" + *data.levelName + "\"" : std::to_string(data.levelIndex));
    return false;
  }
  // A scene change asked for during a fade would be dropped, leaving the replay state behind.
  if (AutoFade::Fading()) {
    BrimbleDebug::LogWarning("A fade is running: the replay is not started");
    return false;
  }
  // StartPlayback prefers currentRecording over currentReplay, so an old recording left here would
  // be played in place of this data.
  ClearRecording();
  // While the state is REPLAY, FixedUpdate starts no recording, as that needs RUNNING.
  GameStates::currentState = GameStates::REPLAY;
  replayState = ReplayState::Playback;
  engine::Time::SetTimeScale(1.0f);
  playbackSpeed = 1.0f;
  currentReplay = std::make_shared<ReplayInstance>(data);
  if (named) {
    AutoFade::LoadLevel(*data.levelName, 0.01f, 1.0f, kWhite);
  } else {
    AutoFade::LoadLevel(scene, 0.01f, 1.0f, kWhite);
  }
  return true;
}

bool ReplayManager::HasRecordingOrReplay() const { return currentRecording ? true : currentReplay != nullptr; }

void ReplayManager::StartPlayback() {
  AxisCarController* car = FindPlayerCar();
  if (!car) {
    BrimbleDebug::Log("Car not found in ReplayManager.StartPlayback!()");
    return;
  }
  // Shares the recording's instance instead of copying it, hence the counter reset below: a
  // recording of 50 keys leaves currentFrame at 50, where UpdatePlayback would end the replay at
  // once.
  if (currentRecording) currentReplay = currentRecording;
  if (!currentReplay) {
    BrimbleDebug::LogError("CurrentReplay or data was null, so canceling start playback!");
    return;
  }
  replayState = ReplayState::Playback;
  ReplayInstance& replay = *currentReplay;
  // From the first key, whatever the recording left in its counters.
  replay.currentFrame = 0;
  replay.framesIntoKeyframe = 0;
  replay.timeIntoKeyframe = 0.0f;
  replay.currentTime = 0.0f;
  // The instance may have been a ghost's; now its end has to go through EndReplay.
  replay.isGhost = false;
  playbackSpeed = 1.0f;
  engine::Time::SetTimeScale(1.0f);
  replay.car = car;
  replay.carRB = car->GetComponent<engine::Rigidbody>();
  BrimbleDebug::Log("Starting playback of {0} keys", replay.data.keys.size());
  playbackStartTime = engine::Time::time();
  if (engine::GameObject* camera = MainCamera()) {
    // Playback can be started more than once in a scene, and the camera must not get a second
    // ReplayCamera.
    if (!camera->GetComponent<ReplayCamera>()) camera->AddComponent<ReplayCamera>();
  }
  if (ReplayControlsOverlay* overlay = Overlay()) overlay->Enable();
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(false);
  ControlSchemeManager::EnableReplayMap(true);
}

void ReplayManager::EndReplay() {
  // Told before StopPlayback, so replayState still reads Playback during GameOver.
  if (LevelManager* level = GameEntryPoint::levelManager) level->GameOver(false);
  if (engine::Application::isDebugBuild()) {
    BrimbleDebug::Log("Playback time: {0}", engine::Time::time() - playbackStartTime);
  }
  StopPlayback();
}

// Does not touch currentRecording, so a run just watched can be played again with StartPlayback.
void ReplayManager::StopPlayback() {
  replayState = ReplayState::Idle;
  engine::Time::SetTimeScale(1.0f);
  // The speed belongs to the replay watched: a ghost after it runs forward again.
  playbackSpeed = 1.0f;
  if (engine::GameObject* camera = MainCamera()) {
    if (ReplayCamera* replayCamera = camera->GetComponent<ReplayCamera>()) world().Destroy(replayCamera);
  }
  currentReplay.reset();
  if (ReplayControlsOverlay* overlay = Overlay()) overlay->Disable();
}

// Replaces the caller's inputs with those of the current key, unblended, so they hold for the
// key's whole length. On false the arguments are left untouched. Mind the order: brake comes
// before steering here, but after it in UpdatePlayerInputs.
bool ReplayManager::OverrideInputForPlayback(float& throttle, float& brake, float& steering, float& handbrake,
                                             int32_t& gear) {
  if (!currentReplay) return false;
  const ReplayInstance& replay = *currentReplay;
  if (replay.currentFrame < 0) {
    BrimbleDebug::Log("Current replay had negative current frame.");
    return false;
  }
  if (replayState != ReplayState::Playback || static_cast<size_t>(replay.currentFrame) >= replay.data.keys.size()) {
    return false;
  }
  const ReplayKey_Car& key = replay.data.keys[static_cast<size_t>(replay.currentFrame)];
  throttle = SByteToNormalizedFloat(key.throttleInput);
  steering = SByteToNormalizedFloat(key.steeringInput);
  brake = SByteToNormalizedFloat(key.brakeInput);
  handbrake = key.handbrakeInput ? 1.0f : 0.0f;
  gear = key.gear;
  return true;
}

// Board and filter are kept as the key of the data: HasGhostReplayData says yes only when both
// match, so a ghost meant for one board is not taken for another's.
void ReplayManager::SetPendingGhostData(std::shared_ptr<const ReplayData> data, Leaderboard forBoard,
                                        LeaderboardTypes::GhostCarFilterType filter) {
  pendingGhostReplayData = std::move(data);
  pendingGhostLeaderboard = forBoard;
  pendingGhostFilterType = filter;
}

bool ReplayManager::HasGhostReplayData(Leaderboard forBoard, LeaderboardTypes::GhostCarFilterType filter) const {
  return pendingGhostReplayData && pendingGhostLeaderboard == forBoard && pendingGhostFilterType == filter;
}

// Board and filter may stay behind, as HasGhostReplayData says no without data.
void ReplayManager::ClearPendingGhostData() { pendingGhostReplayData.reset(); }

void ReplayManager::ClearRecording() { currentRecording.reset(); }

float ReplayManager::CurrentReplayProgressPCT() const {
  if (!currentReplay || currentReplay->data.keys.empty()) return 0.0f;
  // Moves in whole keys: key 25 of 100 gives 0.25. Rewinding past the start makes currentFrame
  // negative, which the clamp turns into 0.
  float progress = static_cast<float>(currentReplay->currentFrame) / static_cast<float>(currentReplay->data.keys.size());
  return std::clamp(progress, 0.0f, 1.0f);
}

// Gives a folder beside the data folder, so /a/b leads to /a/Replays. An unset data path gives an
// empty result, which callers test for.
std::filesystem::path ReplayManager::ReplayFolderPath() {
  const std::filesystem::path& data = engine::Application::persistentDataPath();
  if (data.empty()) return {};
  return (data / ".." / "Replays").lexically_normal();
}

// Tries Replay0_, Replay1_ and so on until a name is free. symlink_status does not follow links,
// so a link whose target is gone still counts as taken.
std::filesystem::path ReplayManager::FindAvailableFileName(const std::filesystem::path& folder,
                                                           std::string_view sceneName) {
  for (int n = 0;; ++n) {
    std::filesystem::path candidate = folder / ("Replay" + std::to_string(n) + "_" + std::string(sceneName) + ".replay");
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
  }
}

bool ReplayManager::WriteReplayFile_Test(const std::vector<uint8_t>& replayBytes) {
  if (!engine::Application::isDebugBuild()) return false;
  std::filesystem::path folder = ReplayFolderPath();
  if (folder.empty() || !engine::Files::EnsureFolder(folder)) {
    BrimbleDebug::LogError("The replay folder {0} cannot be made", folder.string());
    return false;
  }
  std::string compressed = engine::Compression::Gzip(
      std::string_view(reinterpret_cast<const char*>(replayBytes.data()), replayBytes.size()));
  std::filesystem::path file = FindAvailableFileName(folder, world().activeScene().name);
  if (!engine::Files::WriteAtomically(file, compressed)) {
    BrimbleDebug::LogError("The replay file {0} could not be written", file.string());
    return false;
  }
  // Whole kilobytes, rounded down: 1500 bytes are logged as 1.
  BrimbleDebug::Log("Compressed replay size in kb: {0}", compressed.size() / 1024);
  return true;
}

// Loads no replay itself; it lists the .replay files by name and hands the list to the picker on
// this object, adding one if needed. With no files an existing picker keeps its old list.
void ReplayManager::LoadLocalReplay() {
  if (!engine::Application::isDebugBuild()) return;
  std::filesystem::path folder = ReplayFolderPath();
  std::vector<std::string> names;
  std::error_code ec;
  if (!folder.empty() && engine::Files::IsFolder(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_regular_file(ec) && !entry.is_symlink(ec) && entry.path().extension() == ".replay") {
        names.push_back(entry.path().filename().string());
      }
    }
  }
  if (names.empty()) return;
  // Directory order is unspecified. The sort is by text, so Replay10 comes before Replay2.
  std::sort(names.begin(), names.end());
  ReplayDebugPicker* picker = gameObject()->GetComponent<ReplayDebugPicker>();
  if (!picker) picker = gameObject()->AddComponent<ReplayDebugPicker>();
  picker->replayFilenames = std::move(names);
}

bool ReplayManager::LoadReplayFromFile(const std::filesystem::path& pathName) {
  if (!engine::Application::isDebugBuild()) return false;
  BrimbleDebug::Log("Loading replay from file: {0}", pathName.string());
  std::optional<std::string> file = engine::Files::ReadAll(pathName);
  if (!file) return false;
  // The cap bounds how much memory a small file can unpack into.
  std::optional<std::string> bytes = engine::Compression::Inflate(*file, replay::kMaxReplayBytes);
  if (!bytes || bytes->empty()) return false;
  std::unique_ptr<ReplayData> data = GetReplayDataFromCompressedBuffer({bytes->begin(), bytes->end()});
  if (data && StartReplayFromReplayData(*data)) {
    BrimbleDebug::Log("Successfully loaded replay file: {0}", pathName.string());
    return true;
  }
  BrimbleDebug::Log("Couldn't load replay data!");
  return false;
}

// Writes ten keys along a diagonal through the XML writer and logs the size; nothing is kept or
// played.
void ReplayManager::TestReplay() {
  ReplayData data;
  for (int i = 0; i < 10; ++i) {
    ReplayKey_Car key;
    key.frame = i;
    key.position = Vector3Serializer(static_cast<float>(i), static_cast<float>(i), static_cast<float>(i));
    data.keys.push_back(key);
  }
  std::vector<uint8_t> bytes = replay::WriteXml(data);
  BrimbleDebug::Log("keys {0}", data.keys.size());
  BrimbleDebug::Log("Test replay bytes: {0}", bytes.size());
}

// Sets both values, as PlaybackControls does. While those controls run, they ease the scale from 2
// back towards what the trigger asks for.
void ReplayManager::FastForwardPlayback() {
  engine::Time::SetTimeScale(2.0f);
  playbackSpeed = 2.0f;
}

}  // namespace game
