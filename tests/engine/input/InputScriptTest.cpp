// The scripted input timeline's text: what it accepts and how it refuses a bad line.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/InputMap.h"
#include "engine/input/InputScript.h"
#include "game/frame/controls/DefaultControls.h"

using namespace engine;

TEST(InputScriptTest, ReadsEveryKindOfLine) {
  // The parser gets the action library so that names such as "Next Song" and "Horizontal" can be
  // resolved.
  InputMapLibrary actions = game::DefaultControls();
  std::string error;
  auto script = InputScript::Parse(
      "# comment\n"
      "\n"
      "  3 key:Left 1\r\n"
      "1.5s \"Next Song\" 1  # trailing comment\n"
      "4 pad:lefttrigger 0.5\n"
      "4 pad:start 1\n"
      "9 touch:2 0.1 0.9\n"
      "9 touch:2 up\n"
      "0 tilt 0 0 -1\n"
      "7 Horizontal -0.25\n"
      "8 pad disconnect",
      &actions, error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events;
  // Eleven lines give nine events: the comment and the blank line yield none. The text also covers
  // leading spaces, a carriage return, a quoted name and a last line without a newline.
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Key);
  EXPECT_EQ(e[0].index, SDL_SCANCODE_LEFT);
  EXPECT_EQ(e[0].frame, 3);
  EXPECT_EQ(e[0].line, 3);
  EXPECT_EQ(e[1].kind, ScriptEvent::Kind::Action);
  EXPECT_EQ(e[1].name, "Next Song");
  EXPECT_TRUE(e[1].bySeconds);
  EXPECT_DOUBLE_EQ(e[1].seconds, 1.5);
  EXPECT_EQ(e[2].kind, ScriptEvent::Kind::PadAxis);
  EXPECT_EQ(e[2].index, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  EXPECT_EQ(e[3].kind, ScriptEvent::Kind::PadButton);
  EXPECT_EQ(e[4].kind, ScriptEvent::Kind::TouchMove);
  EXPECT_EQ(e[4].index, 2);
  // A touch keeps X in values[0] and Y in values[1].
  EXPECT_FLOAT_EQ(e[4].values[1], 0.9f);
  EXPECT_EQ(e[5].kind, ScriptEvent::Kind::TouchUp);
  EXPECT_EQ(e[6].kind, ScriptEvent::Kind::Tilt);
  EXPECT_FLOAT_EQ(e[7].values[0], -0.25f);
  EXPECT_EQ(e[8].kind, ScriptEvent::Kind::PadDisconnect);
}

TEST(InputScriptTest, RefusesABadLineWithItsNumber) {
  InputMapLibrary actions = game::DefaultControls();
  struct Case { const char* line; const char* reason; };
  // A bare time must be a whole frame number, so 1.5 is refused without its "s". "nans" has the
  // suffix but no finite number before it.
  const Case cases[] = {
      {"x Throttle 1", "neither a frame number"},
      {"-1 Throttle 1", "neither a frame number"},
      {"1.5 Throttle 1", "neither a frame number"},
      {"nans Throttle 1", "neither a frame number"},
      {"5", "target is missing"},
      {"5 Throttle", "value is missing"},
      {"5 Throttle 2", "from -1 to 1"},
      {"5 Throttle inf", "from -1 to 1"},
      {"5 Throttle 1 2", "unexpected \"2\""},
      {"5 Warp 1", "unknown action \"Warp\""},
      {"5 key:NoSuchKey 1", "unknown key"},
      {"5 key:Left 0.5", "0 or 1"},
      {"5 pad:z 1", "unknown pad element"},
      {"5 pad:righttrigger -1", "from 0 to 1"},
      {"5 pad explode", "connect or disconnect"},
      {"5 touch:10 0.5 0.5", "touch:0 to touch:9"},
      {"5 touch:0 1.5 0.5", "X Y from 0 to 1"},
      {"5 tilt 0 0", "X Y Z"},
      {"5 \"Next Song 1", "quote is not closed"},
  };
  for (const Case& c : cases) {
    // The bad line comes third, after a comment and a valid line, and has a valid line after it.
    // One bad line must fail the whole parse.
    std::string text = std::string("# header\n1 Throttle 1\n") + c.line + "\n4 Throttle 0\n";
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, &actions, error)) << c.line;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the line number.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
  }
  std::string error;
  // The length is given because a string built from the literal alone would end at the embedded
  // null character.
  EXPECT_FALSE(InputScript::Parse(std::string("1 Throttle 1\n2 Th\0rottle 1\n", 25), &actions, error));
  EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
}
