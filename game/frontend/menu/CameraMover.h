#pragma once
// The main menu's camera ("Camera"): the menu is one canvas in the world with every page laid
// out side by side, and this camera glides from page to page. It owns the pages (each page's
// anchor "CameraTarget" and its first control), the glide, and the back step of the cancel
// input ("UICancel" of player 0, or Escape). A page request during a glide is dropped.

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class EventSystem;
}

namespace game {

class CameraMover : public engine::Behaviour {
 public:
  enum class Target {
    Settings = 0,
    MainMenu = 1,
    SelectEvent = 2,
    SelectCar = 3,
    Challenges = 4,
    Leaderboard = 5,
    Credits = 6,
    Controls = 7,
    ViewControls = 8,
    ResetProgress = 9,
    AudioSettings = 10,
    GraphicsSettings = 11,
    KeyboardControls = 12,
    XboxControls = 13,
    PS4Controls = 14,
  };
  static constexpr int kPageCount = 15;
  static constexpr float kSmoothTime = 0.15f;   // s of the glide
  static constexpr float kOrthographicSize = 38.0f;
  static constexpr float kGoalOffsetX = -20.0f;  // The camera's goal beside a page's anchor
  static constexpr float kGoalOffsetZ = -30.0f;

  // The anchor path of a page ("Canvas/Leaderboard/CameraTarget"); nullptr outside 0..14.
  static const char* AnchorPath(Target page);
  // Where a page sends the cancel input; the main page answers MainMenu (it quits instead).
  static Target BackOf(Target page);

  bool isAnimating = false;
  engine::Ref<engine::GameObject> SettingsTarget, MainMenuTarget, SelectEventTarget, SelectCarTarget, ChallengesTarget,
      LeaderboardTarget, CreditsTarget, ControlsTarget, ViewControlsTarget, ResetProgressTarget, AudioSettingsTarget,
      GraphicsSettingsTarget, KeyboardControlsTarget, XboxControlsTarget, PS4ControlsTarget;
  Target currentTarget = Target::MainMenu;
  engine::Ref<engine::EventSystem> eventSystem;
  // Set by the scene.
  engine::Ref<engine::GameObject> SettingsFirstSelected, MainMenuFirstSelected, SelectEventFirstSelected,
      SelectCarFirstSelected, ChallengesFirstSelected, LeaderboardsFirstSelected, CreditsFirstSelected,
      ControlsFirstSelected, ViewControlsFirstSelected, ResetProgressFirstSelected, AudioSettingsFirstSelected,
      GraphicsSettingsFirstSelected, KeyboardControlsFirstSelected, XboxControlsFirstSelected,
      PS4ControlsFirstSelected;

  // The anchors and the event system are found before any other menu component starts.
  int ExecutionOrder() const override { return -20; }
  void Awake() override;
  void Update() override;

  // Page moves; each false when dropped (a glide runs).
  bool MoveToSettings() { return MoveTo(Target::Settings); }
  bool MoveToMainMenu() { return MoveTo(Target::MainMenu); }
  bool MoveToSelectEvent() { return MoveTo(Target::SelectEvent); }
  bool MoveToSelectCar() { return MoveTo(Target::SelectCar); }
  bool MoveToChallenges() { return MoveTo(Target::Challenges); }
  bool MoveToLeaderboards() { return MoveTo(Target::Leaderboard); }
  bool MoveToCredits() { return MoveTo(Target::Credits); }
  bool MoveToControls() { return MoveTo(Target::Controls); }
  bool MoveToViewControls() { return MoveTo(Target::ViewControls); }
  bool MoveToResetProgress() { return MoveTo(Target::ResetProgress); }
  bool MoveToAudio() { return MoveTo(Target::AudioSettings); }
  bool MoveToGraphics() { return MoveTo(Target::GraphicsSettings); }
  bool MoveToKeyboardControls() { return MoveTo(Target::KeyboardControls); }
  bool MoveToXboxControls() { return MoveTo(Target::XboxControls); }
  bool MoveToPS4Controls() { return MoveTo(Target::PS4Controls); }
  bool MoveTo(Target page);

  // The cancel input's step from the current page.
  void back();
  // Puts the camera at once on the main page, or on the event page with its first control.
  void StartCameraAtDefaultPosition();
  void StartCameraAtEventSelection();
  // Whether a glide runs.
  bool IsCoroutineRunning() const { return isAnimating; }

  // The camera's resting place for a page: beside its anchor, at the camera's own height.
  engine::Vec3 GoalFor(Target page) const;
  engine::GameObject* AnchorOf(Target page) const;
  engine::GameObject* FirstSelectedOf(Target page) const;

  engine::Routine MoveCamera(engine::Vec3 goal);
  engine::Routine NavigateTo(engine::Vec3 goal);

 private:
  void Select(engine::GameObject* control);
  bool found_ = false;
  void FindPages();
};

}  // namespace game
