#pragma once
// Text in the 3D world: a line (or lines) of glyph quads in the object's x-y plane, reading
// along +x with +y up, so a camera looking along +z sees it the right way round. Glyphs come
// from the GUI font atlas; a line is `characterSize` metres tall.

#include <string>

#include "engine/math/TextAnchor.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
 public:
  std::string text;                // UTF-8; "\n" starts a new line
  float characterSize = 1.0f;      // m per line
  int fontSize = 32;               // Pixel size of the atlas font used (sharpness only)
  float lineSpacing = 1.0f;        // Times the line height
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  Vec4 color{1.0f};                // Multiplies the material colour

  // The default material: unlit, alpha blended, the font atlas as its texture.
  TextMesh();

  // The glyph quads in local space, rebuilt when the text or its settings change.
  const std::shared_ptr<Mesh>& mesh();
  Bounds bounds() const override;
  void Collect(const CameraView& view, DrawList& out) override;

 private:
  void Rebuild();
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>("TextMesh");
  std::string builtText_;
  float builtSize_ = -1.0f, builtSpacing_ = -1.0f;
  int builtFontSize_ = -1;
  TextAnchor builtAnchor_ = TextAnchor::UpperLeft;
  TextAlignment builtAlignment_ = TextAlignment::Left;
  Vec4 builtColor_{-1.0f};
  uint64_t builtGeneration_ = 0;
};

}  // namespace engine
