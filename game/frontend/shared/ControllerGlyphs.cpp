/*
 * Turns a JSON table into sprites found by pad model, element and axis direction. The first
 * GetGlyph call goes through Instance, which creates the table object, loads the resource text and
 * fills the controllers with Parse. Parse drops entries that do not fit and carries on, and
 * Instance logs the reasons it gathered. GetGlyph hands out pointers into the table's own entries,
 * so they hold only as long as the table and its list are left unchanged.
 */
#include "game/frontend/shared/ControllerGlyphs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Player.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

// A family other than B gets the PadA identifier.
std::string_view ControllerGlyphs::IdentifierOf(engine::PadFamily family) {
  return family == engine::PadFamily::B ? kPadB : kPadA;
}

// "Textures/ControllerGlyphs/PadA/a" becomes "Resources/Textures/ControllerGlyphs/PadA/a.png". A
// refused path gives an empty sprite, which Parse takes as a bad picture.
engine::Sprite ControllerGlyphs::SpriteOf(std::string_view resource) {
  engine::Sprite sprite;
  if (!resource.empty() && engine::Resources::IsSafeRelativePath(resource)) {
    sprite.texture = "Resources/" + std::string(resource) + ".png";
  }
  return sprite;
}

std::vector<ControllerGlyphs::ControllerEntry> ControllerGlyphs::Parse(std::string_view json,
                                                                       std::vector<std::string>* skipped) {
  auto skip = [&](std::string why) {
    if (skipped) skipped->push_back(std::move(why));
  };
  std::vector<ControllerEntry> out;
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, which the
  // next check catches.
  nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("controllers") || !root["controllers"].is_array()) {
    skip("no \"controllers\" list");
    return out;
  }
  // A picture field: absent is fine; present, it must be a plain resource path.
  auto picture = [&](const nlohmann::json& g, const char* field, engine::Sprite& to) {
    // An absent field counts as success and leaves the sprite empty, which GetGlyph later handles.
    if (!g.contains(field)) return true;
    if (!g[field].is_string()) return false;
    std::string path = g[field].get<std::string>();
    to = SpriteOf(path);
    return !to.empty();
  };
  for (const nlohmann::json& c : root["controllers"]) {
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
      skip("a controller without a name");
      continue;
    }
    ControllerEntry entry;
    entry.name = c["name"].get<std::string>();
    if (c.contains("joystick")) {
      // A joystick of the wrong type drops the controller with all its glyphs. A missing one keeps
      // the entry, but GetGlyph cannot match it.
      if (!c["joystick"].is_string()) {
        skip(entry.name + ": the joystick is not a text");
        continue;
      }
      entry.joystick = c["joystick"].get<std::string>();
    }
    if (c.contains("glyphs") && c["glyphs"].is_array()) {
      for (const nlohmann::json& g : c["glyphs"]) {
        if (!g.is_object() || !g.contains("element") || !g["element"].is_string()) {
          skip(entry.name + ": a glyph without an element");
          continue;
        }
        std::string element = g["element"].get<std::string>();
        GlyphEntry glyph;
        glyph.elementIdentifierId = engine::PadElementIdentifierId(element);
        // A negative id marks a name the input layer does not know.
        if (glyph.elementIdentifierId < 0) {
          skip(entry.name + ": unknown element \"" + element + "\"");
          continue;
        }
        // One bad path drops the element's whole entry, even if its other pictures are good.
        if (!picture(g, "glyph", glyph.glyph) || !picture(g, "glyphPos", glyph.glyphPos) ||
            !picture(g, "glyphNeg", glyph.glyphNeg)) {
          skip(entry.name + ": a bad picture path for \"" + element + "\"");
          continue;
        }
        entry.glyphs.push_back(std::move(glyph));
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

ControllerGlyphs* ControllerGlyphs::Instance() {
  if (ControllerGlyphs* known = instance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  engine::GameObject* object = world->CreateObject("ControllerGlyphs");
  world->DontDestroyOnLoad(object);
  auto* table = object->AddComponent<ControllerGlyphs>();
  // Set before the resource is read, so a missing one leaves an empty table that later calls
  // return at once, without another load or warning.
  instance = table;
  std::optional<std::string> text = engine::Resources::LoadText(kResource);
  if (!text) {
    BrimbleDebug::LogWarning("No glyph table at {0}", std::string(kResource));
    return table;
  }
  std::vector<std::string> skipped;
  table->controllers = Parse(*text, &skipped);
  for (const std::string& why : skipped) BrimbleDebug::LogWarning("Glyph table entry skipped: {0}", why);
  return table;
}

// Returns null when there is no world, the table is empty, or the model, element or picture is not
// found.
const engine::Sprite* ControllerGlyphs::GetGlyph(std::string_view controllerIdentifier, int elementIdentifierId,
                                                 engine::AxisRange axisRange) {
  ControllerGlyphs* table = Instance();
  if (!table || table->controllers.empty()) return nullptr;
  for (const ControllerEntry& c : table->controllers) {
    if (!c.joystick || *c.joystick != controllerIdentifier) continue;
    for (const GlyphEntry& g : c.glyphs) {
      if (g.elementIdentifierId != elementIdentifierId) continue;
      const engine::Sprite* picture = nullptr;
      switch (axisRange) {
        // A direction without its own picture falls back to the whole element's: with only glyph
        // and glyphPos set, Positive gives glyphPos and Negative gives glyph.
        case engine::AxisRange::Negative: picture = g.glyphNeg.empty() ? &g.glyph : &g.glyphNeg; break;
        case engine::AxisRange::Positive: picture = g.glyphPos.empty() ? &g.glyph : &g.glyphPos; break;
        case engine::AxisRange::Full: picture = &g.glyph; break;
      }
      return picture && !picture->empty() ? picture : nullptr;
    }
    // The first controller with this identifier decides; a later entry with the same identifier is
    // not searched for the element.
    return nullptr;
  }
  return nullptr;
}

void ControllerGlyphs::OnDestroy() {
  // Only the registered table clears the reference, so destroying another copy leaves it in place.
  // After a reset, the next Instance call builds a new table.
  if (instance.get() == this) instance.reset();
}

}  // namespace game
