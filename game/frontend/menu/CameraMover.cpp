/*
 * Glides the menu camera between page anchors and tracks the page it is on. Requests go through
 * MoveTo, which drops them while isAnimating is set, moves the selection, starts the glide and
 * records the new page; the routine lowers the flag on arrival. Cancel input takes the same path
 * through back, with BackOf naming the parent page. Page values index the path table, the anchor
 * lists and the first-control list alike, so all of them must follow the enum's order.
 */
#include "game/frontend/menu/CameraMover.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/platform/StoreService.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/MainMenuNavigation.h"
#include "game/frontend/menu/UIStateCache.h"

namespace game {

namespace {

constexpr std::array<const char*, CameraMover::kPageCount> kAnchorPaths = {
    "Canvas/Settings/CameraTarget",
    "Canvas/MainMenu/CameraTarget",
    "Canvas/SelectEvent/CameraTarget",
    "Canvas/SelectCar/CameraTarget",
    "Canvas/Challenges/CameraTarget",
    "Canvas/Leaderboard/CameraTarget",
    "Canvas/Credits/CameraTarget",
    "Canvas/Controls/CameraTarget",
    "Canvas/ViewControls/CameraTarget",
    "Canvas/ResetProgress/CameraTarget",
    "Canvas/Audio/CameraTarget",
    "Canvas/Graphics/CameraTarget",
    "Canvas/Controls/PC/KeyboardControls/CameraTarget",
    "Canvas/Controls/PC/XboxControls/CameraTarget",
    "Canvas/Controls/PC/PS4Controls/CameraTarget",
};

// Objects only console builds show.
constexpr const char* kConsoleOnly[] = {"Canvas/Settings/Consoles", "Canvas/Controls/PS4", "Canvas/Controls/XBone"};

// An enum class can hold any cast int, so this guards the array lookups: 14 passes, 15 and -1 do
// not.
bool InRange(CameraMover::Target page) {
  int v = static_cast<int>(page);
  return v >= 0 && v < CameraMover::kPageCount;
}

}  // namespace

const char* CameraMover::AnchorPath(Target page) {
  return InRange(page) ? kAnchorPaths[static_cast<size_t>(page)] : nullptr;
}

// From KeyboardControls the main page is four steps away: ViewControls, Controls, Settings,
// MainMenu. Pages not listed go straight to the main page.
CameraMover::Target CameraMover::BackOf(Target page) {
  switch (page) {
    case Target::Challenges:
    case Target::Leaderboard: return Target::SelectEvent;
    case Target::Controls:
    case Target::ResetProgress:
    case Target::AudioSettings:
    case Target::GraphicsSettings: return Target::Settings;
    case Target::ViewControls: return Target::Controls;
    case Target::KeyboardControls:
    case Target::XboxControls:
    case Target::PS4Controls: return Target::ViewControls;
    default: return Target::MainMenu;
  }
}

void CameraMover::Awake() {
  // However the last scene was left (a run, its pause screen, a replay), the menu is driven by
  // the menu keys and pad buttons, and its glide runs on game time.
  ControlSchemeManager::EnableDefaultMap(false);
  ControlSchemeManager::EnableUIMap(true);
  engine::Time::SetTimeScale(1.0f);
  FindPages();
  for (const char* path : kConsoleOnly) {
    if (engine::GameObject* o = world().Find(path)) o->SetActive(false);
  }
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) {
    std::vector<engine::Camera*> all = engine::Camera::allCameras();
    camera = all.empty() ? nullptr : all.front();
  }
  // A fallback camera only receives the size; the glide still moves this object's own transform.
  if (camera) camera->orthographicSize = kOrthographicSize;
  if (engine::GameObject* o = world().Find("EventSystem")) eventSystem = o->GetComponent<engine::EventSystem>();
  isAnimating = false;
}

void CameraMover::FindPages() {
  if (found_) return;
  // Set before the lookups and whatever they find, so the anchors must exist by the first call; a
  // later one is not searched for again.
  found_ = true;
  engine::Ref<engine::GameObject>* anchors[kPageCount] = {
      &SettingsTarget,       &MainMenuTarget,       &SelectEventTarget,      &SelectCarTarget,   &ChallengesTarget,
      &LeaderboardTarget,    &CreditsTarget,        &ControlsTarget,         &ViewControlsTarget, &ResetProgressTarget,
      &AudioSettingsTarget,  &GraphicsSettingsTarget, &KeyboardControlsTarget, &XboxControlsTarget, &PS4ControlsTarget};
  for (int i = 0; i < kPageCount; ++i) *anchors[i] = world().Find(kAnchorPaths[static_cast<size_t>(i)]);
}

engine::GameObject* CameraMover::AnchorOf(Target page) const {
  const engine::Ref<engine::GameObject>* anchors[kPageCount] = {
      &SettingsTarget,       &MainMenuTarget,       &SelectEventTarget,      &SelectCarTarget,   &ChallengesTarget,
      &LeaderboardTarget,    &CreditsTarget,        &ControlsTarget,         &ViewControlsTarget, &ResetProgressTarget,
      &AudioSettingsTarget,  &GraphicsSettingsTarget, &KeyboardControlsTarget, &XboxControlsTarget, &PS4ControlsTarget};
  return InRange(page) ? anchors[static_cast<size_t>(page)]->get() : nullptr;
}

// These references are not looked up by path; an unset one gives null, which Select ignores.
engine::GameObject* CameraMover::FirstSelectedOf(Target page) const {
  const engine::Ref<engine::GameObject>* first[kPageCount] = {
      &SettingsFirstSelected,      &MainMenuFirstSelected,         &SelectEventFirstSelected,
      &SelectCarFirstSelected,     &ChallengesFirstSelected,       &LeaderboardsFirstSelected,
      &CreditsFirstSelected,       &ControlsFirstSelected,         &ViewControlsFirstSelected,
      &ResetProgressFirstSelected, &AudioSettingsFirstSelected,    &GraphicsSettingsFirstSelected,
      &KeyboardControlsFirstSelected, &XboxControlsFirstSelected,  &PS4ControlsFirstSelected};
  return InRange(page) ? first[static_cast<size_t>(page)]->get() : nullptr;
}

// An anchor at x 100, z 0 with the camera at y 5 gives (80, 5, -30). Without an anchor the answer
// is the camera's own position, so placing it there moves nothing.
engine::Vec3 CameraMover::GoalFor(Target page) const {
  engine::Vec3 own = transform().position();
  engine::GameObject* anchor = AnchorOf(page);
  if (!anchor) return own;
  engine::Vec3 a = anchor->transform().position();
  return {a.x + kGoalOffsetX, own.y, a.z + kGoalOffsetZ};
}

// With no control given, the previous selection stays.
void CameraMover::Select(engine::GameObject* control) {
  engine::EventSystem* events = eventSystem.get();
  if (!events) events = engine::EventSystem::current();
  if (events && control) events->SetSelectedGameObject(control);
}

bool CameraMover::MoveTo(Target page) {
  if (isAnimating || !InRange(page)) return false;
  FindPages();
  // A page without an anchor is refused before any state changes, so false does not always mean
  // that a glide runs.
  if (!AnchorOf(page)) return false;
  // From here on the function must reach StartRoutine: MoveCamera lowers the flag, and an early
  // return would leave page moves and cancel input blocked.
  isAnimating = true;
  // Leaving the leaderboard page: a late replay download must not start, and a later run must
  // not be sent back to this menu as if it were the replay watched from here.
  if (currentTarget == Target::Leaderboard && page != Target::Leaderboard) {
    UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay = false;
    if (LeaderboardScreenUpdater* board = LeaderboardScreenUpdater::Instance()) board->OnExitScreen();
  }
  Select(FirstSelectedOf(page));
  StartRoutine(MoveCamera(GoalFor(page)));
  // Recorded as the glide starts, not when it lands, and only after the check above has used the
  // old page.
  currentTarget = page;
  if (page == Target::MainMenu) MainMenuNavigation::IsInTopMainMenu = true;
  if (page == Target::SelectEvent) UIStateCache::ReturnToMainMenuLeaderboardsAfterReplay = false;
  return true;
}

// Start glides through this wrapper, since NavigateTo alone never touches the flag.
engine::Routine CameraMover::MoveCamera(engine::Vec3 goal) {
  co_await NavigateTo(goal);
  isAnimating = false;
}

engine::Routine CameraMover::NavigateTo(engine::Vec3 goal) {
  float elapsed = 0.0f;
  engine::Vec3 velocity(0.0f);
  // Bounded by time, not distance. With 0.04 s frames it takes four steps (elapsed 0, 0.04, 0.08,
  // 0.12) and leaves at 0.16. The velocity carries over between steps to keep the motion smooth.
  while (elapsed < kSmoothTime) {
    float dt = engine::Time::deltaTime();
    engine::Vec3 p = transform().position();
    p.x = engine::SmoothDamp(p.x, goal.x, velocity.x, kSmoothTime, dt);
    p.y = engine::SmoothDamp(p.y, goal.y, velocity.y, kSmoothTime, dt);
    p.z = engine::SmoothDamp(p.z, goal.z, velocity.z, kSmoothTime, dt);
    transform().SetPosition(p);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
  // Easing may still be short of the goal when the time is up, so the last step lands exactly on
  // it.
  transform().SetPosition(goal);
}

void CameraMover::back() {
  // A second press while gliding back to the main page must not end the program.
  if (isAnimating || !InRange(currentTarget)) return;
  // Tested before BackOf, which answers MainMenu for the main page too and would start a pointless
  // glide instead of quitting.
  if (currentTarget == Target::MainMenu) {
    engine::Application::Quit();
    return;
  }
  MoveTo(BackOf(currentTarget));
}

// Leaves the selection alone, unlike the event page variant. Neither stops a running glide, which
// would go on to its own goal, so call them only when none runs.
void CameraMover::StartCameraAtDefaultPosition() {
  FindPages();
  transform().SetPosition(GoalFor(Target::MainMenu));
  currentTarget = Target::MainMenu;
}

void CameraMover::StartCameraAtEventSelection() {
  FindPages();
  transform().SetPosition(GoalFor(Target::SelectEvent));
  Select(FirstSelectedOf(Target::SelectEvent));
  // Makes the next cancel lead to the main page; with MainMenu still recorded it would quit.
  currentTarget = Target::SelectEvent;
}

void CameraMover::Update() {
  // The store service's own screen takes the cancel that closes it (on the main page it would
  // also end the program).
  if (const auto* store = world().FindSystem<engine::StoreService>(); store && store->screen()) return;
  // Both inputs merge into one flag, so pressing them in the same frame steps back once.
  bool cancel = engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || engine::Input::player(0).GetButtonDown("UICancel");
  if (cancel) back();
}

}  // namespace game
