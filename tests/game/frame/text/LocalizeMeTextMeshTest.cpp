// 3D text signs carry their key like UI labels, but keep their font.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/TextMesh.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/text/Localization.h"

// Builds a world with a one-row text table and a 3D sign, then checks that the sign shows the
// entry for the saved language and changes with UpdateLanguage at once, without a frame in
// between.
TEST(LocalizeMeTextMesh, SignFollowsTheLanguage) {
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  engine::Preferences::SetInt("LANGUAGE", game::Localization::LANGUAGE_ENGLISH);
  {
    engine::World world;
    world.BeginBuild();
    world.CreateObject("Localization")->AddComponent<game::Localization>()->textCSV =
        "txt_Finish,Finish,,\xe7\xbb\x88\xe7\x82\xb9\n";
    engine::GameObject* sign = world.CreateObject("Sign");
    auto* mesh = sign->AddComponent<engine::TextMesh>();
    // The key must be in the mesh before the build ends: LocalizeMe takes it from there into id,
    // and the text itself is then replaced by "Finish".
    mesh->text = "txt_Finish";
    auto* localize = sign->AddComponent<game::LocalizeMe>();
    world.EndBuild();

    EXPECT_EQ(mesh->text, "Finish");
    EXPECT_EQ(localize->id, "txt_Finish");
    game::Localization::UpdateLanguage(game::Localization::LANGUAGE_CHINESE_SIMPLIFIED);
    EXPECT_EQ(mesh->text, "\xe7\xbb\x88\xe7\x82\xb9");
  }
  engine::Preferences::Use(nullptr);
}
