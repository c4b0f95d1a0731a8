/*
 * Creates the platform, then starts two routines that do not wait for each other: one settles
 * whether tracking is allowed once the consent flags are ready, the other waits for the save and
 * leads on to the main menu.
 */
#include "game/frame/startup/EntryPoint.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/startup/Gdpr.h"
#include "game/frame/platform/Platform.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void EntryPoint::Awake() {
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
  // The platform first: the event-challenge service reads the save store when it is made.
  Platform::Create();
  EventChallengeManager::Instance();
  BrimbleDebug::Log("---------------------Entry Point---------------------");
  BrimbleDebug::Log(std::string("---------------------") + engine::Application::engineVersion() +
                    "---------------------");
  StartRoutine(InitTrackingAfterGdprInit());
  StartRoutine(WaitForSaveLoad());
}

engine::Routine EntryPoint::WaitForSaveLoad() {
  timer_ = 0.0f;
  while (!Platform::Get()->IsSaveGameLoaded()) {
    // At the limit start-up goes on without the save, and the log line below is written all the
    // same. At a steady 0.005 s a frame that is about 600 frames.
    if (timer_ >= kSaveWaitLimit) break;
    timer_ += engine::Time::deltaTime();
    co_await engine::EndOfFrame{};
  }
  BrimbleDebug::Log("Finished loading save.");
  // The group holds Localization, whose Awake reads the save, so it is switched on only after the
  // wait.
  if (engine::GameObject* group = singletons.get()) group->SetActive(true);
  world().LoadScene(kMainMenuScene);
}

engine::Routine EntryPoint::InitTrackingAfterGdprInit() {
  trackingAllowed_ = true;
  while (!Gdpr::IsInitialized()) co_await engine::NextFrame{};
  if (Gdpr::IsConsentPromptRequired()) trackingAllowed_ = false;
  BrimbleDebug::Log(std::string("Analytics tracking allowed: ") + (trackingAllowed_ ? "True" : "False"));
}

void LoadEntryPoint::Awake() { world().LoadScene(kEntryScene); }

}  // namespace game
