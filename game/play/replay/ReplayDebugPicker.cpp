/*
 * Draws one button per replay file each frame and hands a pressed one to Pick, which starts the
 * replay and removes this component. A replay that fails to load leaves the list open for another
 * choice.
 */
#include "game/play/replay/ReplayDebugPicker.h"

#include <imgui.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Gui.h"
#include "game/play/ReplayManager.h"

namespace game {

bool ReplayDebugPicker::Pick(size_t index) {
  if (index >= replayFilenames.size()) return false;
  // Names only ever come from the replay folder's own listing; the folder is fixed.
  const std::string& name = replayFilenames[index];
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  ReplayManager& manager = ReplayManager::Instance();
  if (!manager.LoadReplayFromFile(ReplayManager::ReplayFolderPath() / name)) return false;
  world().Destroy(this);
  return true;
}

void ReplayDebugPicker::Update() {
  if (engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) {
    world().Destroy(this);
    return;
  }
  engine::Gui::Get(world());
  ImGui::Begin("Replays");
  for (size_t k = 0; k < replayFilenames.size(); ++k) {
    // The index serves as the ID, so that equal names do not share one in ImGui.
    ImGui::PushID(static_cast<int>(k));
    bool pressed = ImGui::Button(replayFilenames[k].c_str());
    ImGui::PopID();
    // The loop stops once the list is on its way out, but still reaches End, which must match
    // Begin.
    if (pressed && Pick(k)) break;
  }
  ImGui::End();
}

}  // namespace game
