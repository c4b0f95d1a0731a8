/*
 * Lays out a titled list of text lines in a centred panel, draws it over the whole screen and
 * tells when the player wants it closed. The layout is plain arithmetic on the screen's size and
 * touches neither the world nor ImGui; drawing takes the finished positions, sizes and colours as
 * they are. No state is kept between calls.
 */
#include "engine/platform/StoreScreenOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/StoreService.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr float kTitleSize = 40.0f;
constexpr float kLineSize = 24.0f;
constexpr float kSmallestLine = 14.0f;
constexpr float kMargin = 28.0f;
constexpr size_t kMaxColumns = 3;
const Vec4 kTitleColor{1.0f, 0.78f, 0.2f, 1.0f};
const Vec4 kLineColor{0.92f, 0.93f, 0.95f, 1.0f};
const Vec4 kHintColor{0.62f, 0.66f, 0.72f, 1.0f};

ImU32 Colour(const Vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

}  // namespace

StoreScreenLayout LayoutStoreScreen(const StoreScreen& screen, const Vec2& screenPixels) {
  StoreScreenLayout out;
  // A size of zero or less is raised to one pixel, so the panel never has a negative extent.
  Vec2 size = glm::max(screenPixels, Vec2(1.0f));
  // The panel takes the middle of the screen, most of its height for long lists.
  Vec2 panel(std::min(size.x * 0.7f, 900.0f), size.y * 0.8f);
  out.panelMin = (size - panel) * 0.5f;
  out.panelMax = out.panelMin + panel;

  float x = out.panelMin.x + kMargin;
  float y = out.panelMin.y + kMargin;
  // The title is the first entry and the close hint the last; linesShown counts neither.
  out.lines.push_back({screen.title, {x, y}, kTitleSize, kTitleColor});
  y += kTitleSize * 1.5f;

  // Lines shrink to fit the panel, down to a readable size, then run on in a second and third
  // column; what still does not fit is left out.
  float bottom = out.panelMax.y - kMargin - kLineSize * 1.5f;
  float room = std::max(0.0f, bottom - y);
  const float widest = kLineSize * 1.25f, narrowest = kSmallestLine * 1.25f;
  size_t count = screen.lines.size();
  // As many rows as fit at the smallest size, at least one so the next division is valid. At 1920
  // by 1080, room is 712 and narrowest 17.5, which gives 40.
  size_t perColumn = std::max<size_t>(1, static_cast<size_t>(room / narrowest));
  size_t columns = std::clamp<size_t>((count + perColumn - 1) / perColumn, 1, kMaxColumns);
  size_t rows = std::max<size_t>(1, (count + columns - 1) / columns);
  // Few lines stop at the widest step, many at the narrowest. In the same window, 20 lines take
  // one column at step 30 and size 24; 100 lines take three columns of 34 rows at about 20.9.
  float step = std::clamp(room / static_cast<float>(rows), narrowest, widest);
  float lineSize = step / 1.25f;
  float columnWidth = (out.panelMax.x - out.panelMin.x - 2.0f * kMargin) / static_cast<float>(columns);
  for (size_t i = 0; i < count; ++i) {
    size_t column = i / rows, row = i % rows;
    if (column >= columns) break;
    float ly = y + static_cast<float>(row) * step;
    if (ly + step > bottom + 0.5f) continue;
    out.lines.push_back({screen.lines[i], {x + static_cast<float>(column) * columnWidth, ly}, lineSize, kLineColor});
    ++out.linesShown;
  }
  out.lines.push_back({kStoreScreenCloseHint, {x, out.panelMax.y - kMargin - kLineSize}, kLineSize, kHintColor});
  return out;
}

bool StoreScreenCloseRequested(World& world) {
  InputSystem* input = world.FindSystem<InputSystem>();
  if (!input) return false;
  if (input->GetKeyDown(SDL_SCANCODE_ESCAPE)) return true;
  // The button is asked for only when the action is defined; Escape works without it.
  return input->library().FindAction("UICancel") && input->player(0).GetButtonDown("UICancel");
}

void DrawStoreScreen(World& world, const StoreScreenLayout& layout) {
  Gui::Get(world);
  ImDrawList* list = ImGui::GetForegroundDrawList();
  const RenderSystem& screen = world.GetOrCreateSystem<RenderSystem>();
  // ImGui paints in the order of the calls: the dimming sheet, the panel, its border, then the
  // text. A fill moved later would cover what came before it.
  list->AddRectFilled(ImVec2(0.0f, 0.0f),
                      ImVec2(static_cast<float>(screen.screenWidth()), static_cast<float>(screen.screenHeight())),
                      IM_COL32(0, 0, 0, 160));
  list->AddRectFilled(ImVec2(layout.panelMin.x, layout.panelMin.y), ImVec2(layout.panelMax.x, layout.panelMax.y),
                      IM_COL32(24, 30, 44, 245), 12.0f);
  list->AddRect(ImVec2(layout.panelMin.x, layout.panelMin.y), ImVec2(layout.panelMax.x, layout.panelMax.y),
                IM_COL32(255, 199, 51, 255), 12.0f, 0, 3.0f);
  for (const StoreScreenLayout::Line& line : layout.lines) {
    Gui::RequestGlyphs(line.text);
    list->AddText(Gui::Font(line.size), line.size, ImVec2(line.position.x, line.position.y), Colour(line.color),
                  line.text.c_str());
  }
}

}  // namespace engine
