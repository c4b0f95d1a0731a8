/*
 * Turns the game's default input maps into a page of rows that only display the bindings.
 * BindingsRows gathers one device's bindings into a row per action and category;
 * BuildBindingsContent measures those rows, picks one font size for all of them, then lays them
 * out with a column for each category. Keyboard rows print the string made by KeysText, while pad
 * rows look up a glyph for each element. The saved pad layout is read once per build, so a page
 * that is already built doesn't follow a later change of layout.
 */
#include "game/frontend/pages/BindingsContent.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/input/Player.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/pages/PageLabels.h"
#include "game/frontend/shared/ControllerGlyphs.h"

namespace game {

namespace {

constexpr int kCategories = engine::InputCategory::Count;

}  // namespace

std::string ActionTextKey(std::string_view action) {
  std::string key = "txt_action_";
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 127 can hold.
  for (char c : action) key += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string_view CategoryTextKey(int category) {
  switch (category) {
    case engine::InputCategory::Default: return "txt_bindings_driving";
    case engine::InputCategory::UI: return "txt_bindings_menus";
    default: return "txt_bindings_replay";
  }
}

std::vector<BindingsRow> BindingsRows(const engine::InputMapLibrary& library, BindingsDevice device, int padLayout) {
  bool keyboard = device == BindingsDevice::Keyboard;
  engine::ControllerType type = keyboard ? engine::ControllerType::Keyboard : engine::ControllerType::Joystick;
  // The keyboard has a single layout, 0; the player's chosen layout matters to pads only.
  int layout = keyboard ? 0 : padLayout;
  std::vector<BindingsRow> rows;
  for (int category = 0; category < kCategories; ++category) {
    const engine::MapDefinition* map = library.FindMap(type, category, layout);
    // A category without a map gives no rows, though its column on the page still gets a heading.
    if (!map) continue;
    // The search below starts at this category's first row, so an action name that also occurs in
    // an earlier category gets a row of its own here.
    size_t first = rows.size();
    for (const engine::ActionBinding& b : map->bindings) {
      auto row = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end(),
                              [&](const BindingsRow& r) { return r.action == b.action; });
      if (row == rows.end()) {
        rows.push_back(BindingsRow{category, b.action, {}});
        // push_back may move the vector's storage and invalidate the iterator, so it is taken
        // afresh.
        row = rows.end() - 1;
      }
      row->bindings.push_back(b);
    }
  }
  return rows;
}

std::string KeysText(const BindingsRow& row) {
  std::vector<std::string> negative, positive;
  for (const engine::ActionBinding& b : row.bindings) (b.pole == engine::Pole::Negative ? negative : positive).push_back(b.element);
  std::string out;
  auto add = [&](const std::string& part) {
    if (!out.empty()) out += ", ";
    out += part;
  };
  // Opposite keys are matched by their order in the map: negatives A, Left and positives D, Right
  // give "A / D, Left / Right". With no negative key, or unequal counts, there is no sure pairing
  // and the keys are listed singly in map order.
  if (!negative.empty() && negative.size() == positive.size()) {
    for (size_t i = 0; i < negative.size(); ++i) add(negative[i] + " / " + positive[i]);
    return out;
  }
  for (const engine::ActionBinding& b : row.bindings) add(b.element);
  return out;
}

engine::GameObject* BuildBindingsContent(engine::World& world, engine::Transform* content, BindingsDevice device) {
  using engine::Vec2;
  namespace L = PageLabels;
  engine::InputMapLibrary library = DefaultControls();
  std::vector<BindingsRow> rows = BindingsRows(library, device, ControlSchemeManager::SavedLayoutId());
  std::string_view family = device == BindingsDevice::PadB ? ControllerGlyphs::kPadB : ControllerGlyphs::kPadA;

  Vec2 room = L::SizeOf(content);
  int tallest = 0;
  for (int category = 0; category < kCategories; ++category) {
    // The fullest column sets the row height for all of them. The extra row in the division below
    // is the heading's, and it also keeps the divisor above zero when there are no rows.
    tallest = std::max(tallest, static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                                               [&](const BindingsRow& r) { return r.category == category; })));
  }
  float column = room.x / static_cast<float>(kCategories);
  // Sizes follow the content's own units, so a page in the world (metres) fits as a screen one.
  float step = room.y / static_cast<float>(tallest + 1);
  // The longest name and the longest keys (or glyphs, a line's height each) must fit a column:
  // a character is about 0.55 of the font size wide.
  constexpr float kCharWidth = 0.55f;
  size_t nameChars = 1, keyChars = 1;
  for (const BindingsRow& row : rows) {
    nameChars = std::max(nameChars, Localization::getString(ActionTextKey(row.action)).size());
    // A glyph counts as three characters: at the largest font size, 0.62 of a step, they take 3 x
    // 0.55 x 0.62 = 1.02 steps, about the one step a glyph advances.
    keyChars = std::max(keyChars, device == BindingsDevice::Keyboard ? KeysText(row).size() : row.bindings.size() * 3);
  }
  // The smaller of the height and width limits wins. With a step of 80, a column of 550, 12 name
  // and 10 key characters, the limits are 49.6 and 550 / (0.55 x 25) = 40, so the font is 40. Of
  // the three spare characters two separate name from keys (a name width of 308) and one is left
  // at the right.
  float body = std::min(step * 0.62f, column / (kCharWidth * static_cast<float>(nameChars + keyChars + 3)));
  float nameWidth = kCharWidth * body * static_cast<float>(nameChars + 2);
  engine::RectTransform* all = L::Group(world, "Bindings", content, {0.0f, 0.0f}, room);
  for (int category = 0; category < kCategories; ++category) {
    engine::RectTransform* group = L::Group(world, std::to_string(category), &all->transform(),
                                            {column * static_cast<float>(category), 0.0f}, {column, room.y});
    L::Add(world, "Heading", &group->transform(), {0.0f, 0.0f}, {column, step}, std::string(CategoryTextKey(category)),
           body * 1.15f, L::kHeading, true);
    float y = step;
    int n = 0;
    // Every category scans the full list, but n and y advance only for its own rows, so line names
    // restart at "1" in each group.
    for (const BindingsRow& row : rows) {
      if (row.category != category) continue;
      engine::RectTransform* line =
          L::Group(world, std::to_string(++n), &group->transform(), {0.0f, y}, {column, step});
      L::Add(world, "Action", &line->transform(), {0.0f, 0.0f}, {nameWidth, step}, ActionTextKey(row.action), body,
             L::kBody, true);
      if (device == BindingsDevice::Keyboard) {
        L::Add(world, "Keys", &line->transform(), {nameWidth, 0.0f}, {column - nameWidth, step}, KeysText(row), body,
               L::kBody, false);
      } else {
        // The glyph of each element, side by side; an element without one shows its name.
        float x = nameWidth;
        int k = 0;
        for (const engine::ActionBinding& b : row.bindings) {
          const engine::Sprite* glyph =
              ControllerGlyphs::GetGlyph(family, engine::PadElementIdentifierId(b.element), b.range);
          std::string name = "Glyph" + std::to_string(k++);
          if (glyph) {
            // The picture is 0.9 of a step high with 0.05 above it, which centres it in the row;
            // advancing a full step leaves a small gap before the next.
            engine::RectTransform* picture = L::Group(world, name, &line->transform(), {x, step * 0.05f}, Vec2(step * 0.9f));
            picture->gameObject()->AddComponent<engine::Image>()->sprite = *glyph;
            x += step;
          } else {
            // The width is estimated, not measured: 0.6 of the font size per character plus one
            // character as a gap, and the next element starts after it.
            float width = body * 0.6f * static_cast<float>(b.element.size() + 1);
            L::Add(world, name, &line->transform(), {x, 0.0f}, {width, step}, b.element, body, L::kBody, false);
            x += width;
          }
        }
      }
      y += step;
    }
  }
  return nullptr;
}

}  // namespace game
