/*
 * Draws a black box over the middle of the screen through ImGui's foreground list.
 */
#include "game/frontend/shared/GUIscreen.h"

#include <imgui.h>

#include "engine/core/World.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"

namespace game {

// For 1920 by 1080: left 960 - 480 = 480, top 540 - 270 = 270, size 960 by 540.
GUIscreen::Box GUIscreen::BoxFor(int screenWidth, int screenHeight) {
  return {screenWidth / 2 - screenWidth / 4, screenHeight / 2 - screenHeight / 4, screenWidth / 2, screenHeight / 2};
}

void GUIscreen::DrawBackground() {
  // Both styles turn black even when there is no world and nothing is drawn.
  guiStyle.background = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  guiStyleBlack.background = guiStyle.background;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  engine::Gui::Get(*world);
  Box box = BoxFor(engine::Screen::width(), engine::Screen::height());
  ImGui::GetForegroundDrawList()->AddRectFilled(
      ImVec2(static_cast<float>(box.left), static_cast<float>(box.top)),
      ImVec2(static_cast<float>(box.left + box.width), static_cast<float>(box.top + box.height)), IM_COL32_BLACK);
}

}  // namespace game
