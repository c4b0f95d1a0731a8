#include "game/frontend/shared/KeyShortcuts.h"

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "game/frame/fades/AutoFade.h"

namespace game {

void ReturnKeyContinue::Update() {
  if (engine::Input::GetKeyDown(SDL_SCANCODE_RETURN)) {
    AutoFade::LoadLevel(AutoFade::kOverworldScene, 0.9f, 0.5f, engine::Vec4(1.0f));
  }
}

void Exit::Update() {
  // Quitting tells every component first, so a save still waiting to be written is written.
  if (engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) engine::Application::Quit();
}

}  // namespace game
