/*
 * Runs the language check scene on in-memory preferences and compares its one label with a fixed
 * list, step by step.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/scenes/dev/LanguageCheckScene.h"
#include "support/Fixtures.h"

TEST(LanguageCheckScene, StepsThroughTheLanguagesTheSmokeTestPhotographs) {
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  {
    engine::World world;
    world.BeginBuild();
    game::BuildLanguageCheckScene(world);
    world.EndBuild();
    // Fetched once, so the scene has to change this label's text in place, not replace the object.
    engine::Text* label = world.Find("Canvas/Panel/Language")->GetComponent<engine::Text>();
    const std::string kUnknown4 = "\xee\x80\x80\xee\x80\x80\xee\x80\x80\xee\x80\x80";
    const std::string kUnknown7 = kUnknown4 + "\xee\x80\x80\xee\x80\x80\xee\x80\x80";
    const std::string expected[] = {
        "English", "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9", kUnknown7,
        "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87", "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87",
        kUnknown4, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
    };
    // The frame count runs on across steps: step 0 is read at frame 3, step 2 at twice the frames
    // per step plus 3.
    for (int step = 0; step < 8; ++step) {
      // The smoke test's screenshot frame of this step.
      while (world.time().frameCount < step * game::kLanguageCheckFramesPerStep + 3) world.Tick(testsupport::kFrame);
      EXPECT_EQ(label->text, expected[step]) << "step " << step;
    }
  }
  // Comes after the inner block, so the world is destroyed before its preferences are swapped out.
  engine::Preferences::Use(nullptr);
}
