/*
 * Builds the widgets of the leaderboard page and wires each row's button to the replay starter.
 * The page component later finds these widgets by their object names, so the names and the nesting
 * here are a contract with its Init. Each row holds two looks with the same labels and marks, of
 * which the page fills both.
 */
#include "game/frontend/leaderboard/LeaderboardPage.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/ui/OptionRowBuilder.h"
#include "game/frontend/leaderboard/FilterOptions.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/leaderboard/WatchReplayFromLeaderboard.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// The row width, shared by the page, the entries object and each look; the column positions below
// are measured from its middle.
constexpr float kWidth = 1300.0f;
constexpr float kRowHeight = 62.0f;
const Vec4 kDark(0.05f, 0.05f, 0.08f, 1.0f);

// The dash is the same placeholder the page writes when it clears its rows.
engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                    engine::TextAnchor align, Vec4 colour = kDark) {
  auto* label = engine::CreateUiObject(world, name, parent, size, at)->gameObject()->AddComponent<engine::Text>();
  label->text = "-";
  label->fontSize = 34.0f;
  label->color = colour;
  label->alignment = align;
  return label;
}

// One row's look: its four labels and the two replay marks.
void RowLook(engine::World& world, engine::Transform* row, const char* look) {
  engine::RectTransform* l = engine::CreateUiObject(world, look, row, {kWidth, kRowHeight}, Vec2(0.0f));
  // Positions are column centres. Rank spans -625 to -455, name -410 to -30, car -15 to 315 and
  // score 340 to 600; the mark at 625 reaches 639, inside the half width of 650.
  Label(world, "Rank", &l->transform(), {170.0f, kRowHeight}, {-540.0f, 0.0f}, engine::TextAnchor::MiddleRight);
  Label(world, "Name", &l->transform(), {380.0f, kRowHeight}, {-220.0f, 0.0f}, engine::TextAnchor::MiddleLeft);
  Label(world, "Car", &l->transform(), {330.0f, kRowHeight}, {150.0f, 0.0f}, engine::TextAnchor::MiddleLeft);
  Label(world, "Score", &l->transform(), {260.0f, kRowHeight}, {470.0f, 0.0f}, engine::TextAnchor::MiddleRight);
  // The replay mark: a bright square when the entry has a replay, a dim one when not.
  for (auto [name, colour] : {std::pair{"ReplayEnabled", Vec4(0.1f, 0.75f, 0.3f, 1.0f)},
                              std::pair{"ReplayDisabled", Vec4(0.3f, 0.3f, 0.34f, 0.6f)}}) {
    // Both marks lie on the same spot; the page turns one on and the other off for each entry.
    engine::RectTransform* mark = engine::CreateUiObject(world, name, &l->transform(), {28.0f, 28.0f}, {625.0f, 0.0f});
    mark->gameObject()->AddComponent<engine::Image>()->color = colour;
  }
  // One look is drawn: the row's tint tells selected from not.
  if (std::string(look) == "DeSelected") l->gameObject()->SetActive(false);
}

}  // namespace

engine::GameObject* BuildLeaderboardPageContent(engine::World& world, engine::Transform* content) {
  world.BeginBuild();
  engine::RectTransform* page = FittedLayout(world, content, "LeaderboardManager", {kWidth, 780.0f});
  FilterOptions* filter = BuildOptionRow<FilterOptions>(world, &page->transform(), "Filter", {0.0f, 340.0f},
                                                        {620.0f, 64.0f});

  engine::RectTransform* entries = engine::CreateUiObject(world, "Entries", &page->transform(), {kWidth, 620.0f},
                                                          {0.0f, -60.0f});
  auto* watch = entries->gameObject()->AddComponent<WatchReplayFromLeaderboard>();
  // The buttons hold this reference instead of a raw pointer, so a press after the component is
  // gone does nothing.
  engine::Ref<WatchReplayFromLeaderboard> watchRef(watch);
  for (int i = 0; i < LeaderboardScreenUpdater::NUM_ENTRIES; ++i) {
    // Names count from 1 as the page looks them up, while i counts from 0. Rows are 62 + 12 = 74
    // units apart: the first is centred at 260, the eighth at 260 - 7 * 74 = -258, within the 620
    // units of the entries object.
    engine::RectTransform* row = engine::CreateUiObject(world, "Row" + std::to_string(i + 1), &entries->transform(),
                                                        {kWidth, kRowHeight},
                                                        {0.0f, 260.0f - static_cast<float>(i) * (kRowHeight + 12.0f)});
    // White, as a neutral ground for the button's normal and selected colours.
    row->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f);
    auto* button = row->gameObject()->AddComponent<engine::Button>();
    button->colors.normalColor = Vec4(0.72f, 0.75f, 0.82f, 1.0f);
    button->colors.selectedColor = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
    // Selection moves up and down only, as the rows form a single column.
    button->navigation.mode = engine::Navigation::Mode::Vertical;
    // The index is captured by value, so each button keeps its own row number, which is also the
    // entry's place in the page's list.
    button->onClick.AddListener([watchRef, i] {
      if (WatchReplayFromLeaderboard* w = watchRef.get()) w->WatchReplay(i);
    });
    RowLook(world, &row->transform(), "Selected");
    RowLook(world, &row->transform(), "DeSelected");
  }

  // Lies over the entries; the page shows one or the other, never both.
  engine::RectTransform* status = engine::CreateUiObject(world, "StatusPanel", &page->transform(), {900.0f, 200.0f},
                                                         {0.0f, -40.0f});
  status->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.08f, 0.10f, 0.16f, 0.9f);
  engine::RectTransform* error = engine::CreateUiObject(world, "ErrorLabel", &status->transform(), {860.0f, 180.0f},
                                                        Vec2(0.0f));
  engine::Text* text = Label(world, "Text", &error->transform(), {860.0f, 180.0f}, Vec2(0.0f),
                             engine::TextAnchor::MiddleCenter, Vec4(1.0f));
  // Replaces the dash that Label puts in, so the panel has no text before the first status.
  text->text = "";
  // Added last: the page finds the widgets above when it wakes.
  page->gameObject()->AddComponent<LeaderboardScreenUpdater>();
  world.EndBuild();
  return filter->parentObject.get();
}

}  // namespace game
