/*
 * Lays out two fixed tables, libraries and fonts, as a single column of labels scaled to the
 * content's height. BuildCreditsContent derives the row height from the table sizes, and a running
 * y then carries each section below the one before. CreditedLibraries and CreditedFonts give views
 * of the same tables, so a change to an entry reaches both the page and their callers.
 */
#include "game/frontend/pages/CreditsContent.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/World.h"
#include "game/frontend/pages/PageLabels.h"

namespace game {

namespace {

// The licences are those of the packages' main files, in Debian's words.
constexpr std::array<CreditLine, 14> kLibraries = {{
    {"SDL2 2.26", "zlib licence"},
    {"libepoxy 1.5", "MIT (Expat) licence"},
    {"Dear ImGui 1.86", "MIT (Expat) licence"},
    {"stb_image, stb_truetype", "public domain or MIT licence"},
    {"Bullet Physics 3.24", "zlib licence"},
    {"OpenAL Soft 1.19", "LGPL 2 or later"},
    {"pugixml 1.13", "MIT (Expat) licence"},
    {"JSON for Modern C++ 3.11", "MIT (Expat) licence"},
    {"{fmt} 9.1", "MIT licence with an exception for binaries"},
    {"SQLite 3.40", "public domain"},
    {"libcurl 7.88", "curl licence"},
    {"zlib 1.2.13", "zlib licence"},
    {"GLM 0.9.9", "MIT (Expat) licence"},
    {"libvorbis 1.3", "BSD (3-clause) licence"},
}};

// The count is part of the type: an added entry doesn't compile until it is raised, and too high a
// count leaves empty entries that show as a bare " - ".
constexpr std::array<CreditLine, 2> kFonts = {{
    {"DejaVu Sans", "Bitstream Vera font licence (DejaVu changes public domain)"},
    {"WenQuanYi Micro Hei", "Apache 2.0, or GPL 3 or later with the font exception"},
}};

}  // namespace

std::span<const CreditLine> CreditedLibraries() { return kLibraries; }
std::span<const CreditLine> CreditedFonts() { return kFonts; }

engine::GameObject* BuildCreditsContent(engine::World& world, engine::Transform* content) {
  using engine::Vec2;
  namespace L = PageLabels;
  Vec2 room = L::SizeOf(content);
  // Rows: the game's credit, two headings, the lines and a gap before each heading.
  const int rows = 1 + 2 + static_cast<int>(kLibraries.size() + kFonts.size()) + 2;
  // Sizes follow the content's own units, so a page in the world (metres) fits as a screen one.
  float step = room.y / static_cast<float>(rows);
  // With 14 libraries and 2 fonts there are 21 rows, so a height of 840 gives a step of 40 and a
  // font of 28. The layout uses 20.5 steps (1.5 for the game's credit, 15.5 and 3.5 for the
  // sections), which leaves half a step at the bottom.
  float body = step * 0.7f;
  float y = 0.0f;

  L::Add(world, "GameCredit", content, {0.0f, y}, {room.x, step}, "txt_credits_game", body * 1.1f, L::kBody, true);
  y += step * 1.5f;

  // Captures y by reference and moves it on, so the order of the calls is the order on the page.
  auto section = [&](const char* name, const char* heading, std::span<const CreditLine> lines) {
    engine::RectTransform* group =
        L::Group(world, name, content, {0.0f, y}, {room.x, step * static_cast<float>(lines.size() + 1)});
    L::Add(world, "Heading", &group->transform(), {0.0f, 0.0f}, {room.x, step}, heading, body * 1.1f, L::kHeading, true);
    float rowY = step;
    int n = 1;
    for (const CreditLine& line : lines) {
      std::string text = std::string(line.name) + " - " + std::string(line.licence);
      L::Add(world, std::to_string(n++), &group->transform(), {step * 0.5f, rowY}, {room.x - step * 0.5f, step}, text,
             body, L::kBody, false);
      rowY += step;
    }
    // Skips the group's own height, heading included, and half a row as the gap before the next
    // heading.
    y += step * static_cast<float>(lines.size() + 1) + step * 0.5f;
  };
  section("Libraries", "txt_credits_libraries", kLibraries);
  section("Fonts", "txt_credits_fonts", kFonts);
  return nullptr;
}

}  // namespace game
