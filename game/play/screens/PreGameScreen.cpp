/*
 * Takes an event from its pre-game screen into the run and from game over to the post-game screen.
 * Start restores the saved board and ghost choice, fills the labels through Refresh, then begins a
 * replay, a retry or the wait for Play. Play acts on the game state: PREGAME leads to the
 * countdown or straight into the run, GAME_OVER reloads the scene. IsReloadingEventScene carries a
 * retry across that reload, and Start clears it last. OnGameOver starts GameOverSequence, which
 * ends by showing the navigation and refreshing. Ghost downloads return through static callbacks
 * that check whether their answer is still wanted.
 */
#include "game/play/screens/PreGameScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/text/Localization.h"
#include "game/frame/text/NumberFormat.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/screens/pregame/GameOverOverlay.h"
#include "game/play/screens/pregame/PreGameNavigation.h"
#include "game/play/screens/pregame/ShowGhostDownloadStatus.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelData.h"
#include "game/play/session/LevelManager.h"
#include "game/play/session/ScreenManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

namespace {

using Filter = LeaderboardTypes::GhostCarFilterType;
using Status = ShowGhostDownloadStatus::DownloadStatus;

constexpr int kMainMenuScene = 40;

// Read from the save at each call, so GhostFetched compares a late answer with the board selected
// at that moment. An unset key gives board 0.
Leaderboard SavedBoard() {
  return static_cast<Leaderboard>(SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0));
}

// The ghost row offers "No" and "Personal" only: a saved value beyond them is brought into range.
Filter SavedFilter() {
  return static_cast<Filter>(std::clamp(SaveGame::GetInt(PlayerPrefsConstants::SELECTED_GHOST_FILTER, 0), 0, 1));
}

void SetStatus(Status status) {
  if (ShowGhostDownloadStatus* icons = PreGameScreen::showGhostDownloadStatus.get()) icons->SetDownloadStatus(status);
}

void ResetIconColours() {
  if (ShowGhostDownloadStatus* icons = PreGameScreen::showGhostDownloadStatus.get()) icons->ResetColors();
}

// Null without a level manager or without its points manager; the callers here then use a score of
// 0.
PointsManager* Points() {
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->pointsManager.get() : nullptr;
}

PlayerManager* Player() {
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->playerManager.get() : nullptr;
}

engine::Text* TextAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* ObjectAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject() : nullptr;
}

void Bind(engine::GameObject* object, PreGameScreen* screen, void (PreGameScreen::*action)()) {
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // Held as a Ref and checked at the click, so the button may outlive the screen.
  engine::Ref<PreGameScreen> self(screen);
  button->onClick.AddListener([self, action] {
    if (PreGameScreen* s = self.get()) (s->*action)();
  });
}

// Takes a callable rather than a member function, for the buttons whose actions belong to
// PreGameNavigation.
template <class F>
void BindTo(engine::GameObject* object, F action) {
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (button) button->onClick.AddListener(std::move(action));
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.get()) o->SetActive(show);
}

}  // namespace

void PreGameScreen::NotifyExitingEvent() {
  HasPlayedOneGame = false;
  LastPlayScore = 0;
  // A retry flag left set would start the next event without its pre-game screen.
  IsReloadingEventScene = false;
  // The state the program starts in: the menus' gated sounds play in it.
  GameStates::currentState = GameStates::PREGAME;
  // The flags and the state above are reset even without a world; the replay and leaderboard
  // cleanup below is skipped then.
  if (!engine::World::CurrentOrNull()) return;
  // Drops the ghost and the recording of this event so that neither is carried into the next one.
  ReplayManager::Instance().ClearPendingGhostData();
  ReplayManager::Instance().ClearRecording();
  LeaderboardScreenUpdater::DestroyMe();
}

std::string PreGameScreen::ScoreLine(int32_t score) { return FormatGrouped(score) + " pts"; }

// Builds the rank label. Above 20 entries it gives the rank and a rounded percentage, otherwise
// the place alone, such as "# 7". A rank of 0 gives an empty string, which SetScores takes as a
// sign to leave the label as it is.
std::string PreGameScreen::RankLine(int32_t r, int32_t n) {
  if (n > 20) {
    if (r == 0) return {};
    double p = static_cast<double>(r) / static_cast<double>(n) * 100.0;
    // Held between 1 and 95: rank 3 of 1000 is 0.3 and reads "3 | top 1%", rank 990 of 1000 is 99
    // and reads "990 | lower 5%". Values from 1 to 5 stay as they are and lose their fraction in
    // the text, so rank 9 of 250, 3.6, reads "9 | top 3%".
    if (p < 1.0) {
      p = 1.0;
    } else if (p > 95.0) {
      p = 95.0;
    } else if (p > 5.0) {
      // Rounds to the nearest multiple of 5: 7.4 becomes 5 and 8 becomes 10.
      p = std::floor(p / 5.0 + 0.5) * 5.0;
    }
    std::string text = std::to_string(r);
    // The rounded value decides the side: of 100 entries, rank 52 rounds to 50 and reads "top
    // 50%", while rank 53 rounds to 55 and reads "lower 45%".
    if (p <= 50.0) return text + " | top " + std::to_string(static_cast<int>(p)) + "%";
    return text + " | lower " + std::to_string(static_cast<int>(100.0 - p)) + "%";
  }
  if (r <= 0) return {};
  return "# " + FormatGrouped(r);
}

void PreGameScreen::Awake() {
  engine::Transform& self = transform();
  PreGameNavigationObject = ObjectAt(self, "Navigation");
  PostGameNavigationObject = ObjectAt(self, "PostGameNavigation");
  FirstSelectedObject = ObjectAt(self, "Navigation/Play");
  PostGameFirstSelectedObject = ObjectAt(self, "PostGameNavigation/Retry");
  Bind(FirstSelectedObject.get(), this, &PreGameScreen::Play);
  // Retry shares Play with the pre-game button; the game state tells Play whether to start a run
  // or reload the scene.
  Bind(PostGameFirstSelectedObject.get(), this, &PreGameScreen::Play);
  // Replay, Leave and Leaderboard act through this component, so without it those buttons get no
  // listener.
  if (auto* nav = GetComponent<PreGameNavigation>()) {
    engine::Ref<PreGameNavigation> actions(nav);
    BindTo(ObjectAt(self, "PostGameNavigation/Replay"), [actions] {
      if (PreGameNavigation* a = actions.get()) a->LoadReplay();
    });
    for (const char* leave : {"Navigation/Leave", "PostGameNavigation/Leave"}) {
      BindTo(ObjectAt(self, leave), [actions] {
        if (PreGameNavigation* a = actions.get()) a->GoToOverworld(true);
      });
    }
    for (const char* board : {"Navigation/Leaderboard", "PostGameNavigation/Leaderboard"}) {
      BindTo(ObjectAt(self, board), [actions] {
        if (PreGameNavigation* a = actions.get()) a->GoToLeaderboard();
      });
    }
  }
  gameModeText = TextAt(self, "LevelInfo/GameMode");
  trackTitleText = TextAt(self, "LevelInfo/TrackName");
  ScoreText = TextAt(self, "ScoreInfo/Score/Value");
  PersonalBestText = TextAt(self, "ScoreInfo/PersonalBest/Value");
  RankText = TextAt(self, "ScoreInfo/Rank/Value");
  showGhostDownloadStatus = GetComponent<ShowGhostDownloadStatus>();
  // Both navigations start hidden; the screen switch shows the right one.
  ShowObject(PreGameNavigationObject, false);
  ShowObject(PostGameNavigationObject, false);
  isActive = false;
}

void PreGameScreen::Start() {
  engine::World& w = world();
  guiCamera = w.Find("PreGameScreens/Camera");
  WrongDirectionSystem = w.Find("Waypoints");
  WrongDirectionWarningOverlay = w.Find("WarningGameOverlay");
  if (engine::GameObject* manager = w.Find("LeaderboardManager")) leaderboard = manager->GetComponent<LeaderboardScreenUpdater>();
  GlobalLeaderboardRank = 0;
  // Placeholders that stay until SetScores has a value to show; an empty rank line, for instance,
  // leaves the "-" in place.
  for (const auto* label : {&ScoreText, &PersonalBestText, &RankText}) SetText(*label, "-");
  if (engine::GameObject* camera = w.FindWithTag("MainCamera")) cameraBlur = camera->GetComponent<engine::BlurEffect>();
  if (engine::BlurEffect* blur = cameraBlur.get()) blur->SetEnabled(false);
  currentLeaderboard = SavedBoard();
  ghostFilter = SavedFilter();

  // Runs while IsReloadingEventScene may still be set. On a retry, UpdateGhostData and SetScores
  // then return early, which keeps the pending ghost.
  Refresh();

  ReplayManager& replays = ReplayManager::Instance();
  if (GameStates::currentState == GameStates::REPLAY) {
    if (replays.HasRecordingOrReplay()) {
      // The screen's own camera is hidden before playback starts, as Play does before a run.
      ShowObject(guiCamera, false);
      replays.StartPlayback();
    } else {
      BrimbleDebug::LogError("PreGameScreen in replay mode, but replay manager doesn't have recording!");
    }
  } else if (IsReloadingEventScene) {
    // A retry goes on without waiting for a press; with the flag still set, Play skips the
    // countdown.
    Play();
  } else {
    LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(currentLeaderboard, true);
  }
  // Cleared last, because Refresh and Play above both read it. Left set, it would keep SetScores
  // from updating the labels.
  IsReloadingEventScene = false;
}

// Compares the rank, the entry count and the personal best with the values last shown and rewrites
// the labels when one differs. A rank that becomes known after Start or after game over thus
// reaches the screen without a callback.
void PreGameScreen::Update() {
  int32_t rank = LeaderboardScreenUpdater::GetRank(currentLeaderboard);
  int32_t count = LeaderboardScreenUpdater::GetKnownLeaderboardNumEntries(currentLeaderboard);
  PointsManager* points = Points();
  int32_t best = points ? points->GetPersonalBest() : 0;
  if (rank != GlobalLeaderboardRank || count != GlobalLeaderboardCount || best != GlobalBestScore) {
    GlobalLeaderboardRank = rank;
    GlobalLeaderboardCount = count;
    GlobalBestScore = best;
    SetScores();
  }
}

void PreGameScreen::Refresh() {
  UpdateGhostData(false);
  SetInfo();
  SetScores();
  // The challenge list comes with the event challenges' display.
}

// Uses the saved game mode as an index into a table of text keys and track name functions, then
// hands the same track text to the pause screen with that screen's own mode key.
void PreGameScreen::SetInfo() {
  engine::Text* mode = gameModeText.get();
  engine::Text* track = trackTitleText.get();
  if (!mode || !track) return;
  struct Row {
    const char* modeKey;
    std::string (*trackText)();
    const char* pauseKey;
  };
  // The row order is the numbering of the saved game mode: 0 is the first row and 5 the last, with
  // modes 3 and 4 sharing the tutorial texts. An unset mode reads as 1.
  static const Row kRows[] = {
      {"txt_drift2", &LevelData::getDriftTrackString, "txt_Drift1"},
      {"txt_driftkhana", &LevelData::getGymkhanaTrackString, "txt_Driftkhana"},
      {"txt_mtn", &LevelData::getMtnDriftTrackString, "txt_mtn"},
      {"txt_tutorial", &LevelData::getTutorialTrackString, "txt_tutorial"},
      {"txt_tutorial", &LevelData::getTutorialTrackString, "txt_tutorial"},
      {"txt_midnight", &LevelData::getNightDriftString, "txt_midnight"},
  };
  int gameMode = SaveGame::GetInt(PlayerPrefsConstants::GAME_MODE, 1);
  // Guards the index into the six rows; a new row needs a higher upper bound here.
  if (gameMode < 0 || gameMode > 5) {
    BrimbleDebug::Log("unknown game mode");
    return;
  }
  const Row& row = kRows[gameMode];
  mode->text = Localization::getString(row.modeKey);
  std::string trackText = row.trackText();
  track->text = trackText;
  if (engine::GameObject* overlay = world().Find("LevelPauseOverlay")) {
    if (auto* pause = overlay->GetComponent<LevelPauseScreen>()) pause->SetText(Localization::getString(row.pauseKey), trackText);
  }
}

// Writes the score, personal best and rank labels. The best and the rank come from the values that
// Update last stored, while the score is read from the points manager now.
void PreGameScreen::SetScores() {
  // During a retry the labels keep what they show, and LastPlayScore stays as it was.
  if (IsReloadingEventScene) return;
  if (HasPlayedOneGame) {
    PointsManager* points = Points();
    int32_t s = points ? points->getTotalPointsIncludingCurrentCombo() : 0;
    if (s < 0) {
      LastPlayScore = 0;
    } else if (s > 0) {
      // Remembered so that a later call that finds 0 points can still show this score. After a run
      // of 12000, for example, a call that reads 0 shows 12000 again.
      LastPlayScore = s;
      SetText(ScoreText, ScoreLine(s));
    } else {
      // A retry reload (and a run that scored nothing) shows the score of the run before.
      SetText(ScoreText, LastPlayScore != 0 ? ScoreLine(LastPlayScore) : std::string("0 pts"));
    }
  } else {
    // Before the first run of an event there is no score, so the label keeps its placeholder.
    LastPlayScore = 0;
  }
  // A best of 0 counts as none and shows "-".
  SetText(PersonalBestText, GlobalBestScore != 0 ? ScoreLine(GlobalBestScore) : std::string("-"));
  std::string rank = RankLine(GlobalLeaderboardRank, GlobalLeaderboardCount);
  if (!rank.empty()) SetText(RankText, rank);
}

// Start button, Retry button and automatic retry all come through here. States other than
// GAME_OVER and PREGAME ignore the call, so a second press during the countdown or the run has no
// effect.
void PreGameScreen::Play() {
  switch (GameStates::currentState) {
    case GameStates::GAME_OVER:
      // A fade that runs would drop the reload while the retry flag stayed set.
      if (AutoFade::Fading()) return;
      engine::Time::SetTimeScale(1.0f);
      // Tells Start in the reloaded scene to call Play again by itself, so one press on Retry
      // leads into the next run.
      IsReloadingEventScene = true;
      AutoFade::LoadLevel(world().activeScene().number, 0.01f, 1.0f, engine::Vec4(1.0f));
      break;
    case GameStates::PREGAME:
      engine::Time::SetTimeScale(1.0f);
      HasPlayedOneGame = true;
      // Set before the countdown routine starts, so another call already finds the state changed
      // and cannot start a second countdown.
      GameStates::currentState = GameStates::COUNTDOWN;
      ShowObject(guiCamera, false);
      // Reverses the input maps that ToggleNavigation set for the menus.
      ControlSchemeManager::EnableDefaultMap(true);
      ControlSchemeManager::EnableUIMap(false);
      ControlSchemeManager::EnableReplayMap(false);
      EventChallengeManager::Instance()->NotifyEventStarted();
      // A retry takes the two steps that end CountdownTimer::Countdown right away, without the
      // countdown.
      if (IsReloadingEventScene) {
        GameStates::currentState = GameStates::RUNNING;
        GameEntryPoint::StartInFirstGearHack();
      } else {
        StartRoutine(RunCountdown());
      }
      // Before any physics step sees the run: the ghost starts with the recording.
      ReplayManager::Instance().StartRound();
      break;
    default:
      break;
  }
}

engine::Routine PreGameScreen::RunCountdown() {
  engine::GameObject* overlay = world().Find("CountdownOverlay");
  CountdownTimer* countdown = overlay ? overlay->GetComponent<CountdownTimer>() : nullptr;
  if (!countdown) {
    // No countdown in this scene: the run starts at once rather than never.
    BrimbleDebug::LogWarning("No CountdownOverlay in this scene: the run starts at once");
    // The same two steps as at the end of the countdown: the state first, then the first gear
    // start.
    GameStates::currentState = GameStates::RUNNING;
    GameEntryPoint::StartInFirstGearHack();
    co_return;
  }
  // CountdownTimer releases the run itself, so nothing is left to do after the wait.
  co_await countdown->Overview();
}

// Shows the pre-game or post-game buttons, or hides both. Hiding is carried out on each call;
// showing does nothing while already active, so a repeated call does not move the player's
// selection back to the first button.
void PreGameScreen::ToggleNavigation(bool show) {
  if (!show) {
    isActive = false;
    ShowObject(PreGameNavigationObject, false);
    ShowObject(PostGameNavigationObject, false);
    return;
  }
  if (isActive) return;
  isActive = true;
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
  ControlSchemeManager::EnableReplayMap(false);
  // After the first run of an event the post-game buttons take over, and the selection starts on
  // Retry instead of Play.
  bool post = HasPlayedOneGame;
  ShowObject(PreGameNavigationObject, !post);
  ShowObject(PostGameNavigationObject, post);
  engine::GameObject* first = post ? PostGameFirstSelectedObject.get() : FirstSelectedObject.get();
  if (engine::EventSystem* events = engine::EventSystem::current(); events && first) events->SetSelectedGameObject(first);
}

void PreGameScreen::NextGhostFilter() {
  // Steps forward through three values and wraps: 0, 1, 2, then 0 again.
  ghostFilter = static_cast<Filter>((static_cast<int>(ghostFilter) + 1) % 3);
  UpdateGhostData(false);
}

void PreGameScreen::PrevGhostFilter() {
  // Adding 2 modulo 3 is one step back without a negative remainder: 0 goes to 2, 2 goes to 1.
  ghostFilter = static_cast<Filter>((static_cast<int>(ghostFilter) + 2) % 3);
  UpdateGhostData(false);
}

// Brings the pending ghost in line with the chosen filter. No ghost clears it at once; otherwise
// data already held for this board and filter is kept, and a download starts when there is none or
// forceDownload is set. The result arrives in GhostFetched or GhostFetchFailed.
void PreGameScreen::UpdateGhostData(bool forceDownload) {
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Updating ghost data...");
  // A retry races the ghost of the run before.
  if (IsReloadingEventScene) return;
  ReplayManager& replays = ReplayManager::Instance();
  Leaderboard board = SavedBoard();
  if (ghostFilter == Filter::None) {
    replays.SetPendingGhostData(nullptr, board, Filter::None);
    SetStatus(Status::HIDDEN);
    return;
  }
  if (!replays.HasGhostReplayData(board, ghostFilter) || forceDownload) {
    // Cleared before the request, so the ghost of another board or filter does not stay pending
    // while the download runs.
    replays.ClearPendingGhostData();
    SetStatus(Status::DOWNLOADING);
    if (IPlatform* platform = Platform::Get()) {
      platform->GetBestReplayForLeaderboard(board, ghostFilter, &PreGameScreen::GhostFetched, &PreGameScreen::GhostFetchFailed);
    }
  } else {
    SetStatus(Status::HIDDEN);
  }
  ResetIconColours();
}

void PreGameScreen::GhostFetched(Leaderboard leaderboard, LeaderboardTypes::GhostCarFilterType type,
                                 const std::vector<uint8_t>& replayDataCompressed) {
  LevelManager* level = GameEntryPoint::levelManager;
  // Being static, the callback has no screen of its own and finds the current one through the
  // level manager. If there is none, the answer is dropped.
  PreGameScreen* screen = level && level->screenManager ? level->screenManager->pregameScreen.get() : nullptr;
  if (!screen) return;
  // The player may have changed the board or the filter while the download ran; an answer to the
  // older request must not replace the newer choice.
  if (leaderboard != SavedBoard() || type != screen->ghostFilter) {
    if (engine::Application::isDebugBuild()) {
      BrimbleDebug::Log("Ignoring downloaded ghost data because we're in a different leaderboard now");
    }
    return;
  }
  // Stays null when the download is empty or cannot be unpacked. The call at the end passes it on
  // in these cases too, as the result for this board and filter.
  std::shared_ptr<const ReplayManager::ReplayData> data;
  if (replayDataCompressed.empty()) {
    // No personal best on this board yet: no ghost, and nothing went wrong.
    SetStatus(Status::HIDDEN);
  } else if (auto parsed = ReplayManager::GetReplayDataFromCompressedBuffer(replayDataCompressed)) {
    // Logged before the move below, which leaves parsed empty.
    if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Found ghost data! keyframes: {0}", parsed->keys.size());
    data = std::move(parsed);
    SetStatus(Status::DOWNLOADED);
  } else {
    BrimbleDebug::LogWarning("Downloaded ghost data from leaderboard entry but couldn't unpack it!");
    GameMessageDisplay::AddMessage("Replay data was corrupted.");
    SetStatus(Status::DOWNLOADFAILED);
  }
  ReplayManager::Instance().SetPendingGhostData(std::move(data), leaderboard, type);
}

void PreGameScreen::GhostFetchFailed(const std::string& reason) {
  BrimbleDebug::Log("Couldn't load ghost: {0}", reason);
  GameMessageDisplay::AddMessage("Error loading ghost:\n" + reason);
  SetStatus(Status::DOWNLOADFAILED);
}

void PreGameScreen::OnGameOver() {
  ++gameOvers_;
  BrimbleDebug::Log("game over");
  // Asks for the rank again after the run; Update puts a changed value on the labels.
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(currentLeaderboard, true);
  StartRoutine(GameOverSequence());
}

// Plays the end of a run: slow motion, the score banner, a fade, then either the main menu or the
// post-game screen. The order matters because the later steps follow waits, and what they need
// from the start is read before the first one.
engine::Routine PreGameScreen::GameOverSequence() {
  // Read once, so the fade and the exit below follow the same path even if the flag changes during
  // the waits.
  bool toMainMenu = UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay;
  VibrationSingleton::Pause();
  ShowObject(WrongDirectionSystem, false);
  ShowObject(WrongDirectionWarningOverlay, false);
  if (engine::BlurEffect* blur = cameraBlur.get()) blur->SetEnabled(true);
  AudioSingleton::PlaySoundEffectOverrideGameState(AudioManagerIndices::AUDIO_SOURCE_GAME_OVER_BOOM);
  // The waits below count game time, so while the scale stays at 0.2, the 0.3 s wait lasts 1.5 s
  // of real time and the 0.14 s wait 0.7 s.
  engine::Time::SetTimeScale(0.2f);
  // Lets physics move the car during the slow motion; MakeKinematic below takes it out of physics
  // again when the post-game screen appears.
  if (PlayerManager* player = Player()) player->DisableKinematic();
  // Read now, before the playback's end stops it.
  bool inReplay = ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback;

  engine::GameObject* bannerObject = world().Find("GameOverOverlay");
  GameOverOverlay* banner = bannerObject ? bannerObject->GetComponent<GameOverOverlay>() : nullptr;
  // A replay gets no banner, and neither does a scene without the overlay; the sequence then goes
  // straight to the wait.
  if (!inReplay && banner) {
    PointsManager* points = Points();
    co_await banner->Show(points ? points->getTotalPointsIncludingCurrentCombo() : 0);
  }
  co_await engine::WaitSeconds{0.3f};
  if (!toMainMenu) {
    // Skipped on the way to the main menu, where LoadLevel below brings its own fade.
    AutoFade::FadeForFun(AutoFade::kNoScene, 0.13f, 0.5f, engine::Vec4(1.0f));
    if (!inReplay) {
      if (LeaderboardScreenUpdater* page = leaderboard.get()) page->StateChanged();
    }
  }
  if (banner) banner->DisableOverlay();
  // Slightly longer than the 0.13 passed to FadeForFun, so the switch to the post-game screen
  // comes after that first part of the fade.
  co_await engine::WaitSeconds{0.14f};
  // Normal speed returns before the two paths part, so neither the main menu nor the post-game
  // screen inherits the slow motion.
  engine::Time::SetTimeScale(1.0f);
  if (toMainMenu) {
    // Leaving for the menu ends the event, so its flags, ghost and recording are cleared before
    // the load.
    NotifyExitingEvent();
    AutoFade::LoadLevel(kMainMenuScene, 0.9f, 1.0f, engine::Vec4(1.0f));
    co_return;
  }
  ShowObject(guiCamera, true);
  if (PlayerManager* player = Player()) player->MakeKinematic();
  ToggleNavigation(true);
  // Fills in the score of the run just ended and prepares the ghost for the next one.
  Refresh();
}

}  // namespace game
