#pragma once
// Materials: how a renderer colours its mesh.
//
// A material is shared: every renderer that names "Materials/Red" draws with the same object, so
// changing it changes them all. A renderer's material() makes that renderer its own copy on
// first use, named "<name> (Instance)", so recolouring one car never recolours another.
//
// Drawing uses: `color` ("_Color") times the texture times the mesh's vertex colours, lit by the
// scene's directional light and ambient unless `lit` is off, plus a glow of that colour times
// the float "_Intensity" (0 when unset). Other named floats and colours are kept for the game.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode {
  Opaque,       // Writes depth; alpha ignored
  Transparent,  // Alpha blended, drawn after opaque meshes, back to front
  Additive,     // Added to what is behind; for sparks and glows
};

class Material {
 public:
  explicit Material(std::string name = "Default-Material", Vec4 color = Vec4(1.0f));

  std::string name;
  Vec4 color{1.0f};                         // "_Color": linear RGBA 0..1
  std::shared_ptr<Texture> mainTexture;     // None draws as white
  Vec2 mainTextureScale{1.0f, 1.0f};        // Texture coordinates are uv * scale + offset
  Vec2 mainTextureOffset{0.0f, 0.0f};
  BlendMode blendMode = BlendMode::Opaque;
  bool lit = true;                          // Off: the colour as it is, no light or shade
  int renderQueue = 0;                      // Draw order within a blend group, lower first

  // Named properties. "_Color" is `color`; any other name is kept in a table.
  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;        // 0 when unset
  void SetFloat(std::string_view name, float value);
  Vec4 GetColor(std::string_view name) const;         // White when unset
  void SetColor(std::string_view name, const Vec4& value);
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  // A copy with the given name (the same name when empty).
  std::shared_ptr<Material> Clone(std::string newName = {}) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vec4, std::less<>> colors_;
};

// Shared materials by path ("Materials/Red"), like prefabs.
namespace Materials {
void Register(std::string path, std::shared_ptr<Material> material);
std::shared_ptr<Material> Find(std::string_view path);   // nullptr when unknown
void Clear();
// The material renderers use when they have none: white, lit.
const std::shared_ptr<Material>& Default();
}  // namespace Materials

}  // namespace engine
