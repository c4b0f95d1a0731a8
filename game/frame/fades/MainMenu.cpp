/*
 * Start runs a routine that requests the overworld with activation already allowed, then checks
 * once a frame until the load is nearly complete and logs it.
 */
#include "game/frame/fades/MainMenu.h"

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

void MainMenu::Start() { StartRoutine(LoadOverworld()); }

engine::Routine MainMenu::LoadOverworld() {
  async_ = world().LoadSceneAsync(kOverworldScene);
  if (!async_) co_return;  // Refused with a log line by the scene table
  async_->allowSceneActivation = true;
  // This copy shares ownership, keeping the operation alive across the waits.
  std::shared_ptr<engine::AsyncOperation> load = async_;
  while (load->progress() < 0.9f && !load->isDone()) co_await engine::NextFrame{};
  BrimbleDebug::Log("Loading complete");
  load->allowSceneActivation = true;
}

}  // namespace game
