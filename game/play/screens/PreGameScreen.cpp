#include "game/play/screens/PreGameScreen.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

namespace {

using Filter = LeaderboardTypes::GhostCarFilterType;

Leaderboard SavedBoard() {
  return static_cast<Leaderboard>(SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0));
}

// The ghost row offers "No" and "Personal" only: a saved value beyond them is taken as the last.
Filter SavedFilter() {
  return static_cast<Filter>(std::clamp(SaveGame::GetInt(PlayerPrefsConstants::SELECTED_GHOST_FILTER, 0), 0, 1));
}

void ListenTo(engine::Transform* nav, const char* name, PreGameScreen* screen, void (PreGameScreen::*action)()) {
  engine::Transform* t = nav->Find(name);
  auto* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  engine::Ref<PreGameScreen> self(screen);
  button->onClick.AddListener([self, action] {
    if (PreGameScreen* s = self.get()) (s->*action)();
  });
}

}  // namespace

void PreGameScreen::NotifyExitingEvent() {
  IsReloadingEventScene = false;
  if (!engine::World::CurrentOrNull()) return;
  ReplayManager::Instance().ClearPendingGhostData();
  ReplayManager::Instance().ClearRecording();
}

void PreGameScreen::Awake() {
  if (engine::Transform* nav = transform().Find("Navigation")) {
    navigation_ = nav->gameObject();
    navigationShown_ = nav->gameObject()->activeSelf();
    ListenTo(nav, "Play", this, &PreGameScreen::Play);
    if (engine::Transform* play = nav->Find("Play")) playButton_ = play->gameObject();
    ListenTo(nav, "Replay", this, &PreGameScreen::LoadReplay);
    if (engine::Transform* replay = nav->Find("Replay")) {
      replayButton_ = replay->gameObject();
      replay->gameObject()->SetActive(false);  // Shown after a run
    }
  }
}

void PreGameScreen::Start() {
  ReplayManager& replays = ReplayManager::Instance();
  if (GameStates::currentState == GameStates::REPLAY) {
    if (replays.HasRecordingOrReplay()) {
      replays.StartPlayback();
    } else {
      BrimbleDebug::LogError("PreGameScreen in replay mode, but replay manager doesn't have recording!");
    }
  } else {
    UpdateGhostData(false);
  }
}

void PreGameScreen::UpdateGhostData(bool forceDownload) {
  // A retry races the ghost of the run before.
  if (IsReloadingEventScene) return;
  ReplayManager& replays = ReplayManager::Instance();
  Leaderboard board = SavedBoard();
  Filter filter = SavedFilter();
  if (filter == Filter::None) {
    replays.SetPendingGhostData(nullptr, board, Filter::None);
    return;
  }
  if (replays.HasGhostReplayData(board, filter) && !forceDownload) return;
  replays.ClearPendingGhostData();
  if (!IsValidLeaderboard(board)) {
    BrimbleDebug::LogWarning("The saved leaderboard {0} is no event: no ghost", static_cast<int>(board));
    return;
  }
  if (IPlatform* platform = Platform::Get()) {
    platform->GetBestReplayForLeaderboard(board, filter, &PreGameScreen::GhostFetched, [](const std::string& reason) {
      BrimbleDebug::Log("Couldn't load ghost: {0}", reason);
    });
  }
}

void PreGameScreen::GhostFetched(Leaderboard leaderboard, LeaderboardTypes::GhostCarFilterType type,
                                 const std::vector<uint8_t>& replayDataCompressed) {
  if (leaderboard != SavedBoard() || type != SavedFilter()) {
    BrimbleDebug::Log("Ignoring downloaded ghost data because we're in a different leaderboard now");
    return;
  }
  std::unique_ptr<ReplayManager::ReplayData> data = ReplayManager::GetReplayDataFromCompressedBuffer(replayDataCompressed);
  if (data) BrimbleDebug::Log("Found ghost data! keyframes: {0}", data->keys.size());
  ReplayManager::Instance().SetPendingGhostData(std::shared_ptr<const ReplayManager::ReplayData>(std::move(data)),
                                                leaderboard, type);
}

void PreGameScreen::LoadReplay() {
  if (GameStates::currentState != GameStates::GAME_OVER || !ReplayManager::Instance().HasRecordingOrReplay()) return;
  if (AutoFade::Fading()) return;
  GameStates::currentState = GameStates::REPLAY;
  engine::Time::SetTimeScale(1.0f);
  AutoFade::LoadLevel(world().activeScene().number, 0.01f, 1.0f, engine::Vec4(1.0f));
}

void PreGameScreen::ToggleNavigation(bool show) {
  if (show && !navigationShown_) ControlSchemeManager::EnableUIMap();
  navigationShown_ = show;
  if (engine::GameObject* nav = navigation_.get()) nav->SetActive(show);
}

void PreGameScreen::OnGameOver() {
  ++gameOvers_;
  HasPlayedOneGame = true;
  BrimbleDebug::Log("game over");
  // After a run, and after watching it, the run can be watched (again).
  engine::GameObject* replay = replayButton_.get();
  if (!replay || !ReplayManager::Instance().HasRecordingOrReplay()) return;
  ToggleNavigation(true);
  if (engine::GameObject* play = playButton_.get()) play->SetActive(false);
  replay->SetActive(true);
  if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(replay);
}

void PreGameScreen::Play() {
  if (GameStates::currentState != GameStates::PREGAME) return;
  ControlSchemeManager::EnableDefaultMap();
  EventChallengeManager::Instance()->NotifyEventStarted();
  if (IsReloadingEventScene) {
    IsReloadingEventScene = false;
    GameStates::currentState = GameStates::RUNNING;
    GameEntryPoint::StartInFirstGearHack();
  } else {
    GameStates::currentState = GameStates::COUNTDOWN;
  }
  // Before any physics step sees the run: the ghost starts with the recording.
  ReplayManager::Instance().StartRound();
}

}  // namespace game
