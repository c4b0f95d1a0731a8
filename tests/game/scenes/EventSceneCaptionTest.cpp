// The event frame's lap caption reads the text table in every language the table carries, also
// when the event is the first scene of the run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/CSVReader.h"
#include "game/frame/text/Localization.h"
#include "game/play/GameStates.h"
#include "game/play/hud/ScoreHUD.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/scenes/EventScene.h"
#include "support/Fixtures.h"

namespace {

using game::Localization;

// The table's cell of a key in a column, read from the shipped table itself.
std::string Cell(const std::string& key, int column) {
  auto grid = game::CSVReader::SplitCsvGrid(engine::Resources::LoadText(Localization::kTablePath).value_or(""));
  for (const auto& row : Localization::BuildTable(grid)) {
    if (!row.empty() && row[0] == key && static_cast<int>(row.size()) > column) return row[static_cast<size_t>(column)];
  }
  return {};
}

class EventSceneCaption : public testsupport::FrameTest {};

TEST_F(EventSceneCaption, TheLapCaptionShowsItsTextInEveryLanguageOfTheTable) {
  const std::vector<int> languages = {
      Localization::LANGUAGE_ENGLISH,  Localization::LANGUAGE_FRENCH,   Localization::LANGUAGE_GERMAN,
      Localization::LANGUAGE_ITALIAN,  Localization::LANGUAGE_JAPANESE, Localization::LANGUAGE_KOREAN,
      Localization::LANGUAGE_PORTUGUESE, Localization::LANGUAGE_RUSSIAN, Localization::LANGUAGE_SPANISH,
      Localization::LANGUAGE_CHINESE_SIMPLIFIED, Localization::LANGUAGE_CHINESE_TRADITIONAL,
  };
  for (int language : languages) {
    SCOPED_TRACE(language);
    world.reset();  // Each language in a run of its own, the event its first scene
    world = std::make_unique<engine::World>();
    game::SaveGame::SetInt(Localization::LANGUAGE_PREF, language);
    world->BeginBuild();
    game::EventScene::BuildFrame(*world, game::Leaderboard::Drift_Track_1, nullptr, false);
    world->EndBuild();
    for (int i = 0; i < 3; ++i) world->Tick(testsupport::kFrame);
    ASSERT_NE(game::GameEntryPoint::levelManager, nullptr);
    // The scene's own caption label (the overlay is hidden until the run starts).
    engine::Text* label = game::GameEntryPoint::levelManager->scoreHUD->lapsAndTimeLabelText.get();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->gameObject()->name, "label");
    const std::string caption = label->text;
    const std::string expected = Cell("txt_lap1", Localization::detectLanguage(language));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(caption, expected);
    EXPECT_NE(caption, "txt_lap1");
    // Each language has a column of its own, English only for English.
    EXPECT_EQ(Localization::detectLanguage(language) == Localization::ENGLISH_COLUMN,
              language == Localization::LANGUAGE_ENGLISH);
  }
}

}  // namespace
