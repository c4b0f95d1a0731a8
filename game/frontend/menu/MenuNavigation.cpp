/*
 * Holds the button handlers of the menu's inner pages and of the garage. Most are one-line
 * requests to the camera mover: Move finds it through FindCameraMover, which stores it in the
 * component's own reference, and then calls the chosen method. The others leave the row of pages,
 * by fading to the overworld, opening the store's leaderboard or quitting. The garage component
 * also switches the control maps when it starts and polls for the cancel input every frame.
 */
#include "game/frontend/menu/MenuNavigation.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/eventselect/LeaderboardSelectOptions.h"
#include "game/frontend/menu/CameraMover.h"

namespace game {

namespace {

void FadeToOverworld() { AutoFade::LoadLevel(AutoFade::kOverworldScene, 0.9f, 1.0f, engine::Vec4(1.0f)); }

// Takes the move as a member pointer, so each handler differs only in the method it names. The
// mover's answer is dropped, and without a mover the press does nothing.
void Move(engine::Ref<CameraMover>& cached, engine::World& world, bool (CameraMover::*move)()) {
  if (CameraMover* m = FindCameraMover(cached, world)) (m->*move)();
}

}  // namespace

CameraMover* FindCameraMover(engine::Ref<CameraMover>& cached, engine::World& world) {
  if (!cached) {
    // The object named "Camera" is tried first, and the whole world is searched only if that gives
    // no mover. A failed search leaves the cache empty, so the next call tries again and the
    // caller gets null.
    if (engine::GameObject* camera = world.Find("Camera")) cached = camera->GetComponent<CameraMover>();
    if (!cached) cached = world.FindObjectOfType<CameraMover>();
  }
  return cached.get();
}

void SettingsMenuNavigation::GoToControls() { Move(cameraMover, world(), &CameraMover::MoveToControls); }
void SettingsMenuNavigation::GoToAudio() { Move(cameraMover, world(), &CameraMover::MoveToAudio); }
void SettingsMenuNavigation::GoToGraphics() { Move(cameraMover, world(), &CameraMover::MoveToGraphics); }
void SettingsMenuNavigation::GoToResetProgress() { Move(cameraMover, world(), &CameraMover::MoveToResetProgress); }
void SettingsMenuNavigation::Save() { Move(cameraMover, world(), &CameraMover::MoveToMainMenu); }
void ControlsMenuNavigation::GoToSettings() { Move(cameraMover, world(), &CameraMover::MoveToSettings); }
void ControlsMenuNavigation::GoToControls() { Move(cameraMover, world(), &CameraMover::MoveToControls); }
void ControlsMenuNavigation::GoToViewControls() { Move(cameraMover, world(), &CameraMover::MoveToViewControls); }
void ControlsMenuNavigation::GoToKeyboardControls() { Move(cameraMover, world(), &CameraMover::MoveToKeyboardControls); }
void ControlsMenuNavigation::GoToXboxController() { Move(cameraMover, world(), &CameraMover::MoveToXboxControls); }
void ControlsMenuNavigation::GoToPS4Controller() { Move(cameraMover, world(), &CameraMover::MoveToPS4Controls); }
void CreditsMenuNavigation::GoToMainMenu() { Move(cameraMover, world(), &CameraMover::MoveToMainMenu); }
void LeaderboardMenuNavigation::GoToMainMenu() { Move(cameraMover, world(), &CameraMover::MoveToMainMenu); }
void LeaderboardMenuNavigation::GoToChallenges() { Move(cameraMover, world(), &CameraMover::MoveToChallenges); }
void LeaderboardMenuNavigation::GoToSelectEvent() { Move(cameraMover, world(), &CameraMover::MoveToSelectEvent); }
void LeaderboardMenuNavigation::GoToSelectCar() { Move(cameraMover, world(), &CameraMover::MoveToSelectCar); }

void SettingsMenuNavigation::Cancel() {
  SaveGame::Save();
  GameMessageDisplay::AddMessage("Saving Settings...");
  if (CameraMover* m = FindCameraMover(cameraMover, world())) m->MoveToMainMenu();
}

void SettingsMenuNavigation::GoToOverworld() { FadeToOverworld(); }

void ControlsMenuNavigation::ExitGame() { engine::Application::Quit(); }

void LeaderboardMenuNavigation::GoToLeaderboards() {
  // The event page sets this row when it is built; on the leaderboard page it is found at the
  // first press and kept.
  if (!lso) lso = world().FindObjectOfType<LeaderboardSelectOptions>();
  LeaderboardSelectOptions* row = lso.get();
  if (!row) return;
  // The store's screen is opened by the store's own id of the board, not by the game's name.
  std::string localName = row->getLeaderboard();
  BrimbleSocial* social = BrimbleSocial::Instance();
  // With no board name, or no social service, nothing opens.
  if (localName.empty() || !social) return;
  social->ShowLeaderboards(social->GetStoreSpecificLeaderboardID(localName));
}

void GarageMenuNavigation::Start() {
  // Start runs before the first Update, so the UI map is already on when UICancel is polled.
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
}

void GarageMenuNavigation::Update() {
  // Escape is read straight from the keyboard, so it works whatever is bound to UICancel.
  if (engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || engine::Input::player(0).GetButtonDown("UICancel")) {
    GoToFreeRoam();
  }
}

void GarageMenuNavigation::GoToFreeRoam() {
  // Presence is optional: without a platform the sound and the fade still follow.
  if (IPlatform* platform = Platform::Get()) platform->SetPresence("Free Roam");
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_GUI_SELECT);
  FadeToOverworld();
}

}  // namespace game
