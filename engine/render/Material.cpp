/*
 * Stores a material's named properties and the table of shared materials. The name "_Color" is
 * routed to the color field, so both ways of reaching it agree; other names go to separate float
 * and colour maps. Lookups take a string_view and build a string only when a new name is inserted.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string n, Vec4 c) : name(std::move(n)), color(c) {}

bool Material::HasProperty(std::string_view n) const {
  return n == "_Color" || floats_.find(n) != floats_.end() || colors_.find(n) != colors_.end();
}

float Material::GetFloat(std::string_view n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view n, float value) {
  auto it = floats_.find(n);
  if (it == floats_.end()) {
    floats_.emplace(std::string(n), value);
  } else {
    it->second = value;
  }
}

Vec4 Material::GetColor(std::string_view n) const {
  if (n == "_Color") return color;
  auto it = colors_.find(n);
  return it == colors_.end() ? Vec4(1.0f) : it->second;
}

void Material::SetColor(std::string_view n, const Vec4& value) {
  if (n == "_Color") {
    color = value;
    return;
  }
  auto it = colors_.find(n);
  if (it == colors_.end()) {
    colors_.emplace(std::string(n), value);
  } else {
    it->second = value;
  }
}

// Copies the property tables, but the texture pointer is shared, so editing the texture itself
// affects both materials.
std::shared_ptr<Material> Material::Clone(std::string newName) const {
  auto copy = std::make_shared<Material>(*this);
  if (!newName.empty()) copy->name = std::move(newName);
  return copy;
}

namespace Materials {

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> table;
  return table;
}
}  // namespace

// Registering a path again replaces its entry; renderers already holding the old material keep it.
void Register(std::string path, std::shared_ptr<Material> material) {
  Table()[std::move(path)] = std::move(material);
}

std::shared_ptr<Material> Find(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? nullptr : it->second;
}

void Clear() { Table().clear(); }

// One object serves every caller, so changing it changes them all. Clear leaves it alone.
const std::shared_ptr<Material>& Default() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>();
  return material;
}

}  // namespace Materials

}  // namespace engine
