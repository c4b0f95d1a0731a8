/*
 * Moves the screen camera between two pages and turns the cancel input into a step back. Both
 * moves follow one path: refuse while a slide runs, run Setup, select the page's first control,
 * start MoveTo and record the new page. The page is recorded when the slide starts, not when it
 * ends, so Update already treats the camera as being there.
 */
#include "game/play/screens/pregame/PreGameCameraMover.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/screens/pregame/PreGameNavigation.h"

namespace game {

namespace {
// The camera stands at a fixed offset from the page's marker and takes its height from the caller.
// A marker at x 100, z 50 gives x 72, z 44.
engine::Vec3 Goal(const engine::Transform& target, float height) {
  engine::Vec3 p = target.position();
  return {p.x - 28.0f, height, p.z - 6.0f};
}
}  // namespace

void PreGameCameraMover::Awake() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->orthographicSize = 38.0f;
}

void PreGameCameraMover::OnEnable() {
  if (engine::Canvas* canvas = page.get()) canvas->SetEnabled(true);
}

void PreGameCameraMover::OnDisable() {
  if (engine::Canvas* canvas = page.get()) canvas->SetEnabled(false);
}

// Runs its work once, on the first move. It must come before the targets are used, since it finds
// them, and it puts the camera at the pre-game page so that the first slide starts from there.
void PreGameCameraMover::Setup() {
  if (initialized) return;
  initialized = true;
  if (engine::Transform* parent = transform().parent()) {
    if (engine::Transform* t = parent->Find("Canvas/Leaderboard/CameraTarget")) LeaderboardTarget = t->gameObject();
    if (engine::Transform* t = parent->Find("Canvas/PreGame/CameraTarget")) PreGameTarget = t->gameObject();
  }
  if (engine::GameObject* pregame = PreGameTarget.get()) transform().SetPosition(Goal(pregame->transform(), transform().position().y));
  currentTarget = Target::PreGame;
}

void PreGameCameraMover::Select(engine::GameObject* control) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (control && events) events->SetSelectedGameObject(control);
}

void PreGameCameraMover::MoveToLeaderboard() {
  if (isAnimating) return;
  Setup();
  Select(LeaderboardFirstSelected.get());
  if (engine::GameObject* target = LeaderboardTarget.get()) StartRoutine(MoveTo(Goal(target->transform(), transform().position().y)));
  currentTarget = Target::Leaderboard;
}

void PreGameCameraMover::MoveToPreGame() {
  // Comes before the animation check, so an active leaderboard screen is told to exit even when
  // the camera itself may not move yet.
  if (LeaderboardScreenUpdater::LeaderboardScreenIsActive) {
    if (LeaderboardScreenUpdater* board = LeaderboardScreenUpdater::Instance()) board->OnExitScreen();
  }
  if (isAnimating) return;
  Setup();
  Select(PreGameScreen::HasPlayedOneGame ? PreGamePostGameFirstSelected.get() : PreGameFirstSelected.get());
  if (engine::GameObject* target = PreGameTarget.get()) StartRoutine(MoveTo(Goal(target->transform(), transform().position().y)));
  currentTarget = Target::PreGame;
}

engine::Routine PreGameCameraMover::MoveTo(engine::Vec3 target) {
  isAnimating = true;
  engine::Vec3 velocity(0.0f);
  float elapsed = 0.0f;
  // The loop lasts as long as the smoothing time, in which damped motion covers only part of the
  // way. The assignment after it puts the camera exactly on the target.
  while (elapsed < 0.15f) {
    float dt = engine::Time::deltaTime();
    engine::Vec3 p = transform().position();
    p.x = engine::SmoothDamp(p.x, target.x, velocity.x, 0.15f, dt);
    p.y = engine::SmoothDamp(p.y, target.y, velocity.y, 0.15f, dt);
    p.z = engine::SmoothDamp(p.z, target.z, velocity.z, 0.15f, dt);
    transform().SetPosition(p);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
  transform().SetPosition(target);
  isAnimating = false;
}

void PreGameCameraMover::Update() {
  bool cancel = engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || engine::Input::player(0).GetButtonDown("UICancel");
  if (!cancel) return;
  if (currentTarget == Target::Leaderboard) {
    MoveToPreGame();
  } else if (PreGameNavigation* nav = world().FindObjectOfType<PreGameNavigation>()) {
    nav->GoToOverworld(false);
  }
}

}  // namespace game
