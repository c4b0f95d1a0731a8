#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/play/GameStates.h"
#include "game/frame/text/TextAtlasHack.h"
#include "support/Fixtures.h"

using game::GameStates;

namespace {

// Notes the label's text after every Update and routine, and may set a text of its own then.
class Watcher : public engine::Behaviour {
 public:
  engine::Text* label = nullptr;
  std::vector<std::string> seen;
  std::string replaceWith;  // Set in the frame the padded text shows, if not empty
  void LateUpdate() override {
    seen.push_back(label->text);
    if (!replaceWith.empty() && label->text == "Best ") label->SetText(replaceWith);
  }
};

struct Scene {
  engine::World world;
  engine::Text* label = nullptr;
  Watcher* watcher = nullptr;

  explicit Scene(engine::TextAnchor alignment) {
    engine::GameObject* go = world.CreateObject("Best");
    label = go->AddComponent<engine::Text>();
    label->text = "Best";
    label->alignment = alignment;
    go->AddComponent<game::TextAtlasHack>();
    watcher = world.CreateObject("Watcher")->AddComponent<Watcher>();
    watcher->label = label;
  }
  // Runs 2.5 s of frames and counts the frames in which the label read `text` after the update.
  int FramesShowing(const std::string& text) {
    testsupport::Step(world, 160);
    int n = 0;
    for (const auto& s : watcher->seen) n += s == text;
    return n;
  }
};

}  // namespace

TEST(TextAtlasHack, PadsTheLabelForOneFrameOnThePreGameAndGameOverScreens) {
  struct Case {
    GameStates::CURRENT_STATE state;
    engine::TextAnchor alignment;
    const char* padded;
    int frames;
  };
  const Case cases[] = {
      {GameStates::PREGAME, engine::TextAnchor::UpperLeft, "Best ", 1},
      {GameStates::GAME_OVER, engine::TextAnchor::MiddleCenter, " Best ", 1},
      {GameStates::RUNNING, engine::TextAnchor::UpperLeft, "Best ", 0},
      {GameStates::PAUSED, engine::TextAnchor::MiddleCenter, " Best ", 0},
  };
  for (const Case& c : cases) {
    Scene scene(c.alignment);
    GameStates::currentState = c.state;
    EXPECT_EQ(scene.FramesShowing(c.padded), c.frames) << c.padded << " in state " << c.state;
    EXPECT_EQ(scene.label->text, "Best");
  }
}

TEST(TextAtlasHack, TextSetDuringThePaddedFrameStays) {
  Scene scene(engine::TextAnchor::UpperLeft);
  GameStates::currentState = GameStates::GAME_OVER;
  scene.watcher->replaceWith = "12,400 pts";
  scene.FramesShowing("Best ");
  EXPECT_EQ(scene.label->text, "12,400 pts");
}
