#pragma once
// The glyph table: for each pad family the game knows, a picture per pad element (a face button,
// a shoulder, a stick and its two directions). One shared instance per world, read from the
// resource "Prefabs/ControllerGlyphs" (JSON; pictures under Textures/ControllerGlyphs, drawn by
// tools/glyphgen) the first time it is asked for, and kept across scene loads.
//
// The resource is read as outside data: an entry that is not the expected shape, a picture path
// that is not a plain resource path, or an element the input layer does not know is skipped with
// a log line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputMap.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Graphic.h"
#include "game/GameServices.h"

namespace game {

class ControllerGlyphs : public engine::Behaviour {
 public:
  struct GlyphEntry {
    int32_t elementIdentifierId = -1;
    engine::Sprite glyph;     // The whole element
    engine::Sprite glyphPos;  // Its positive direction; empty when it has none of its own
    engine::Sprite glyphNeg;  // Its negative direction; empty when it has none of its own
  };
  struct ControllerEntry {
    std::string name;
    std::optional<std::string> joystick;  // The hardware map's model identifier; unset: no map
    std::vector<GlyphEntry> glyphs;
  };

  static constexpr std::string_view kResource = "Prefabs/ControllerGlyphs";
  // The model identifiers of the two pad families.
  static constexpr std::string_view kPadA = "PadA";
  static constexpr std::string_view kPadB = "PadB";
  static std::string_view IdentifierOf(engine::PadFamily family);

  std::vector<ControllerEntry> controllers;

  // The world's table, loaded on first use.
  static ControllerGlyphs* Instance();
  // The table if it exists, without loading it.
  static ControllerGlyphs* existing() { return instance.get(); }
  // The picture for an element of a controller model, or nullptr.
  static const engine::Sprite* GetGlyph(std::string_view controllerIdentifier, int elementIdentifierId,
                                        engine::AxisRange axisRange);

  // Reads a table; entries that do not fit are skipped (each noted in `skipped`).
  static std::vector<ControllerEntry> Parse(std::string_view json, std::vector<std::string>* skipped = nullptr);
  // The sprite of a picture resource ("Textures/ControllerGlyphs/PadA/a").
  static engine::Sprite SpriteOf(std::string_view resource);

  void OnDestroy() override;

  static inline const WorldLocal<engine::Ref<ControllerGlyphs>> instance;
};

}  // namespace game
