// Drawing the UI's items into an ImGui draw list: rectangles and textured quads as they are,
// labels broken into lines and placed by their alignment, each colour run in its own colour.

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "engine/render/Gui.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

ImVec2 V(const Vec2& v) { return ImVec2(v.x, v.y); }

ImU32 Color(const Vec4& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(Clamp01(c.x), Clamp01(c.y), Clamp01(c.z), Clamp01(c.w)));
}

struct Piece {
  std::string text;
  Vec4 color;
  float width = 0.0f;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0.0f;
};

// Breaks runs into lines at newlines and, when wrapping, before a word that would pass maxWidth.
std::vector<Line> BreakLines(const std::vector<TextRun>& runs, ImFont* font, float px, float maxWidth, bool wrap) {
  std::vector<Line> lines(1);
  auto measure = [&](const std::string& s) { return font->CalcTextSizeA(px, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x; };
  for (const TextRun& run : runs) {
    size_t i = 0;
    const std::string& t = run.text;
    while (i < t.size()) {
      if (t[i] == '\n') {
        lines.emplace_back();
        ++i;
        continue;
      }
      // A word with the spaces in front of it.
      size_t end = i;
      while (end < t.size() && t[end] == ' ') ++end;
      while (end < t.size() && t[end] != ' ' && t[end] != '\n') ++end;
      std::string word = t.substr(i, end - i);
      float w = measure(word);
      Line* line = &lines.back();
      if (wrap && !line->pieces.empty() && line->width + w > maxWidth && word.find_first_not_of(' ') != std::string::npos) {
        lines.emplace_back();
        line = &lines.back();
        word.erase(0, word.find_first_not_of(' '));
        w = measure(word);
      }
      line->pieces.push_back({std::move(word), run.color, w});
      line->width += w;
      i = end;
    }
  }
  return lines;
}

void DrawLabel(const UiDrawItem& item, ImDrawList& list, ImFont* font) {
  const Text& label = *item.label;
  float px = label.fontSize * item.pixelsPerUnit;
  if (px < 1.0f || !font) return;
  // Labels draw upright in the box around their corners.
  Vec2 lo = item.corners[0], hi = item.corners[0];
  for (const Vec2& c : item.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  std::vector<TextRun> runs = label.Runs();
  for (TextRun& r : runs) r.color *= label.tint();
  std::vector<Line> lines = BreakLines(runs, font, px, hi.x - lo.x, label.wrap);
  float lineHeight = px * label.lineSpacing;
  float total = lineHeight * static_cast<float>(lines.size());
  int column = static_cast<int>(label.alignment) % 3;  // Left, centre, right
  int row = static_cast<int>(label.alignment) / 3;     // Upper, middle, lower
  float y = row == 0 ? lo.y : row == 1 ? (lo.y + hi.y - total) * 0.5f : hi.y - total;
  for (const Line& line : lines) {
    float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - line.width) * 0.5f : hi.x - line.width;
    for (const Piece& p : line.pieces) {
      list.AddText(font, px, ImVec2(x, y), Color(p.color), p.text.data(), p.text.data() + p.text.size());
      x += p.width;
    }
    y += lineHeight;
  }
}

void DrawItem(const UiDrawItem& item, const UiSystem& ui, ImDrawList& list) {
  if (item.kind == UiDrawItem::Kind::Label) {
    float px = item.label->fontSize * item.pixelsPerUnit;
    DrawLabel(item, list, ui.fontForSize ? ui.fontForSize(px) : Gui::Font(px));
    return;
  }
  ImU32 col = Color(item.color);
  if ((col & IM_COL32_A_MASK) == 0) return;
  void* texture = item.texture.empty() ? nullptr : ui.textureLookup ? ui.textureLookup(item.texture) : UiTextureFor(item.texture);
  if (texture) {
    // ImGui's texture coordinates run down from the top row.
    auto uv = [&](int i) { return ImVec2(item.uv[i].x, 1.0f - item.uv[i].y); };
    list.AddImageQuad(texture, V(item.corners[0]), V(item.corners[1]), V(item.corners[2]), V(item.corners[3]), uv(0),
                      uv(1), uv(2), uv(3), col);
  } else {
    list.AddQuadFilled(V(item.corners[0]), V(item.corners[1]), V(item.corners[2]), V(item.corners[3]), col);
  }
}

}  // namespace

void DrawUiItems(const std::vector<UiDrawItem>& items, const UiSystem& ui, void* imDrawList) {
  auto* list = static_cast<ImDrawList*>(imDrawList);
  if (!list) return;
  for (const UiDrawItem& item : items) {
    if (item.clipped) list->PushClipRect(V(item.clipMin), V(item.clipMax), true);
    DrawItem(item, ui, *list);
    if (item.clipped) list->PopClipRect();
  }
}

}  // namespace engine
