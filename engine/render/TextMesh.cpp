/*
 * Turns a string into a mesh of textured quads, one per visible glyph, and draws it through
 * Renderer's material slots. Collect goes through mesh(), which requests the glyphs, compares the
 * public settings with the built copies and calls Rebuild only when something differs. Rebuild
 * first measures all lines in atlas pixels, because alignment and anchoring need the widest line,
 * and then writes scaled vertices.
 */
#include "engine/render/TextMesh.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/render/Gui.h"

namespace engine {

TextMesh::TextMesh() {
  auto material = std::make_shared<Material>("Font Material");
  material->mainTexture = Texture::FontAtlas();
  material->blendMode = BlendMode::Transparent;
  material->lit = false;
  SetSharedMaterial(std::move(material));
}

const std::shared_ptr<Mesh>& TextMesh::mesh() {
  // Must come before the comparison, so that an atlas generation changed by the request is noticed
  // in this same call.
  Gui::RequestGlyphs(text);
  // The atlas generation counts as an input because the quads store atlas coordinates, which
  // belong to one build of the atlas.
  if (text != builtText_ || characterSize != builtSize_ || fontSize != builtFontSize_ ||
      lineSpacing != builtSpacing_ || anchor != builtAnchor_ || alignment != builtAlignment_ ||
      color != builtColor_ || Gui::atlasGeneration() != builtGeneration_) {
    Rebuild();
  }
  return mesh_;
}

void TextMesh::Rebuild() {
  builtText_ = text;
  builtSize_ = characterSize;
  builtFontSize_ = fontSize;
  builtSpacing_ = lineSpacing;
  builtAnchor_ = anchor;
  builtAlignment_ = alignment;
  builtColor_ = color;
  builtGeneration_ = Gui::atlasGeneration();

  ImFont* font = Gui::Font(static_cast<float>(fontSize));
  float px = font->FontSize;
  // Dividing by the font's pixel size cancels it out: at characterSize 1, a 32-pixel font gives
  // 1/32 m per pixel and a 64-pixel font 1/64, so the line height is the same.
  float scale = characterSize / px;   // m per atlas pixel
  float lineStep = px * lineSpacing;

  // Lay glyphs out in atlas pixels, y down, one line at a time.
  struct Glyph { float x0, y0, x1, y1, u0, v0, u1, v1; int line; };
  std::vector<Glyph> glyphs;
  std::vector<float> lineWidths{0.0f};
  float penX = 0.0f;
  int line = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    unsigned int c = 0;
    int used = ImTextCharFromUtf8(&c, p, end);
    if (used <= 0) break;
    p += used;
    if (c == '\n') {
      ++line;
      penX = 0.0f;
      lineWidths.push_back(0.0f);
      continue;
    }
    if (c == '\r') continue;
    // Code points above 0xFFFF do not fit a 16-bit ImWchar, so they are looked up as the
    // replacement character U+FFFD.
    const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c > 0xFFFF ? 0xFFFD : c));
    if (!g) continue;
    // A glyph with nothing to draw, such as a space, gets no quad but still moves the pen.
    if (g->Visible) {
      glyphs.push_back({penX + g->X0, line * lineStep + g->Y0, penX + g->X1, line * lineStep + g->Y1,
                        g->U0, g->V0, g->U1, g->V1, line});
    }
    penX += g->AdvanceX;
    lineWidths[static_cast<size_t>(line)] = penX;
  }
  float blockWidth = 0.0f;
  for (float w : lineWidths) blockWidth = std::max(blockWidth, w);
  // The last line adds only the font height, not a full step: three lines at 32 pixels and spacing
  // 1.5 give 48 * 2 + 32 = 128.
  float blockHeight = lineStep * static_cast<float>(lineWidths.size() - 1) + px;

  // Anchor value 5 gives column 2 and row 1, which puts the origin at the block's right edge,
  // halfway down.
  int column = static_cast<int>(anchor) % 3;   // 0 left, 1 centre, 2 right
  int row = static_cast<int>(anchor) / 3;      // 0 upper, 1 middle, 2 lower
  float originX = blockWidth * 0.5f * static_cast<float>(column);
  float originY = blockHeight * 0.5f * static_cast<float>(row);

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec4> colors;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  for (const Glyph& g : glyphs) {
    float lineWidth = lineWidths[static_cast<size_t>(g.line)];
    float shift = alignment == TextAlignment::Left ? 0.0f
                  : alignment == TextAlignment::Center ? (blockWidth - lineWidth) * 0.5f
                                                       : blockWidth - lineWidth;
    float x0 = (g.x0 + shift - originX) * scale, x1 = (g.x1 + shift - originX) * scale;
    // Atlas y runs down; the object's y runs up.
    float y0 = (originY - g.y0) * scale, y1 = (originY - g.y1) * scale;
    int base = static_cast<int>(vertices.size());
    // Corners run bottom left, bottom right, top right, top left; the uv list below must keep this
    // order.
    vertices.insert(vertices.end(), {Vec3(x0, y1, 0), Vec3(x1, y1, 0), Vec3(x1, y0, 0), Vec3(x0, y0, 0)});
    // Texture v runs up from the bottom of a picture; the atlas rows run down from the top.
    uv.insert(uv.end(), {Vec2(g.u0, 1.0f - g.v1), Vec2(g.u1, 1.0f - g.v1), Vec2(g.u1, 1.0f - g.v0), Vec2(g.u0, 1.0f - g.v0)});
    for (int k = 0; k < 4; ++k) {
      normals.emplace_back(0.0f, 0.0f, -1.0f);
      colors.push_back(color);
    }
    // Both triangles run clockwise as seen by the reader, matching the -z normals. Indices are
    // offset by base, so the third quad starts at 8.
    triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  mesh_->Clear();
  mesh_->SetVertices(std::move(vertices));
  mesh_->SetNormals(std::move(normals));
  mesh_->SetColors(std::move(colors));
  mesh_->SetUV(std::move(uv));
  mesh_->SetTriangles(std::move(triangles));
  // Needs the new vertices in place; bounds() transforms this stored box.
  mesh_->RecalculateBounds();
}

Bounds TextMesh::bounds() const { return TransformBounds(mesh_->bounds(), transform().localToWorldMatrix()); }

void TextMesh::Collect(const CameraView& view, DrawList& out) {
  AddDrawItems(mesh(), transform().localToWorldMatrix(), view, out);
}

}  // namespace engine
