// The round multiplier read-out: its circles for the screen, the front circle growing with the
// value, the rise at a threshold and the flip that follows, what it draws and the penalty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/hud/MultiplierHUD.h"

namespace {

using game::MultiplierHUD;
using Step = MultiplierHUD::DrawStep;

class MultiplierHUDTest : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    game::BrimbleDebug::Initialize();
  }
  // Counts every matching line logged so far, not just the latest, so a caller compares the count
  // before and after the step it checks.
  int Warnings() const {
    int n = 0;
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find("Warning: current radius exceeds maxradius") != std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(MultiplierHUDTest, ResetPlacesTheCirclesForTheScreenAndStartsAtTheFirstThreshold) {
  struct Row {
    int width, height;
    float x, y, maxRadius;
  };
  // The centre lies a sixth of the height in from the right and bottom edges, and the full radius
  // is an eighth of the width: 1280x720 gives 1280 - 120 = 1160, 720 - 120 = 600 and 160. In the
  // last row 1001 / 8 is cut to 125, while 601 / 6 keeps its fraction.
  const std::vector<Row> rows = {
      {1280, 720, 1280.0f - 120.0f, 600.0f, 160.0f},
      {1920, 1080, 1920.0f - 180.0f, 900.0f, 240.0f},
      {1001, 601, 1001.0f - 601.0f / 6.0f, 601.0f - 601.0f / 6.0f, 125.0f},  // Width / 8 in integers
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    MultiplierHUD hud(row.width, row.height);
    // Each field is first given a value that differs from the starting one, so the checks below
    // prove that Reset itself restores it and not just the constructor.
    hud.currentMultiplier = 3;
    hud.currentValue = 900;
    hud.isBlackInFront = true;
    hud.multiplierJustChanged = true;
    hud.Reset();
    EXPECT_EQ(hud.multiplierValues, (std::vector<int32_t>{100, 600, 950, 1400, 2200}));
    EXPECT_EQ(hud.currentMultiplier, 0);
    // The start is not zero: it is two hundredths of the first threshold, 100, so the front circle
    // has a small size from the beginning.
    EXPECT_EQ(hud.currentValue, 2);
    EXPECT_EQ(hud.defaultCurrentValue, 2);
    EXPECT_FALSE(hud.isBlackInFront);
    EXPECT_FALSE(hud.multiplierJustChanged);
    for (const game::PointsDynamicCircle* c : {&hud.blackCircle, &hud.whiteCircle, &hud.outlineCircle}) {
      EXPECT_FLOAT_EQ(c->x, row.x);
      EXPECT_FLOAT_EQ(c->y, row.y);
      EXPECT_FLOAT_EQ(c->maxRadius, row.maxRadius);
    }
    EXPECT_EQ(hud.blackCircle.texture, "Textures/circleFillBlack");
    EXPECT_EQ(hud.whiteCircle.texture, "Textures/circleFillWhite");
    EXPECT_EQ(hud.outlineCircle.texture, "Textures/circleOutline");
  }
}

TEST_F(MultiplierHUDTest, TheFrontCircleGrowsWithTheValueAndTheMultiplierRisesPastItsThreshold) {
  struct Row {
    const char* what;
    int32_t multiplier, value;
    // A rise only sets justChanged; the next Update swaps the circles and clears it. The swap
    // comes before the growth, since the expected radius is that of the circle in front after the
    // swap.
    bool blackInFront, justChanged;
    // After one Update:
    bool blackInFrontAfter;
    // The radius is 160 * value / threshold, capped at 160. For 475 of 950 that is 80. For 150 of
    // 100 it would be 240, so it is cut to 160 and one warning is logged.
    float frontRadius;  // maxRadius 160
    // A rise drops the excess and restarts at two hundredths of the next threshold: 150 against
    // 100 becomes 12, from 600, and 1401 against 1400 becomes 44, from 2200. At the last step
    // there is no next threshold, so 3000 stays and the warning comes without a rise.
    int32_t multiplierAfter, valueAfter;
    bool justChangedAfter;
    int warnings;
  };
  const std::vector<Row> rows = {
      {"half way, white in front", 0, 50, false, false, false, 80.0f, 0, 50, false, 0},
      {"at the threshold: no rise", 0, 100, false, false, false, 160.0f, 0, 100, false, 0},
      {"past it: capped, rises", 0, 150, false, false, false, 160.0f, 1, 12, true, 1},
      {"after a rise the black comes to the front", 1, 12, false, true, true, 160.0f * 12.0f / 600.0f, 1, 12, false, 0},
      {"and the next flip brings the white back", 2, 475, true, true, false, 80.0f, 2, 475, false, 0},
      {"x4 rises to x5", 3, 1401, true, false, true, 160.0f, 4, 44, true, 1},
      {"x5 is the last", 4, 3000, true, false, true, 160.0f, 4, 3000, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MultiplierHUD hud(1280, 720);
    hud.currentMultiplier = row.multiplier;
    hud.currentValue = row.value;
    hud.isBlackInFront = row.blackInFront;
    hud.multiplierJustChanged = row.justChanged;
    // No row expects 7 for the front circle, so a radius written to the wrong one shows up. It
    // goes to the circle that will be behind after Update, which in the flip rows is the one in
    // front now.
    const float backBefore = 7.0f;
    (row.blackInFrontAfter ? hud.whiteCircle : hud.blackCircle).currentRadius = backBefore;
    const int warningsBefore = Warnings();
    hud.Update();
    EXPECT_EQ(hud.isBlackInFront, row.blackInFrontAfter);
    const game::PointsDynamicCircle& front = row.blackInFrontAfter ? hud.blackCircle : hud.whiteCircle;
    const game::PointsDynamicCircle& back = row.blackInFrontAfter ? hud.whiteCircle : hud.blackCircle;
    EXPECT_FLOAT_EQ(front.currentRadius, row.frontRadius);
    EXPECT_FLOAT_EQ(back.currentRadius, backBefore);  // The circle behind keeps its size
    EXPECT_EQ(hud.currentMultiplier, row.multiplierAfter);
    EXPECT_EQ(hud.currentValue, row.valueAfter);
    EXPECT_EQ(hud.multiplierJustChanged, row.justChangedAfter);
    EXPECT_EQ(Warnings() - warningsBefore, row.warnings);
  }
}

// With white in front both fills are drawn, black first so that white covers it, and the label is
// black. With black in front the white fill is left out and the label is white. The label is the
// stored multiplier plus one, so 2 reads x3.
TEST_F(MultiplierHUDTest, DrawShowsTheFillsTheLabelAndTheFullOutlineInOrder) {
  struct Row {
    bool blackInFront;
    int32_t multiplier;
    std::vector<std::string> order;  // Pictures, and "label"
    std::string label;
    float labelGrey;
  };
  const std::vector<Row> rows = {
      {false, 0, {"Textures/circleFillBlack", "Textures/circleFillWhite", "label", "Textures/circleOutline"}, "x1", 0.0f},
      {true, 2, {"Textures/circleFillBlack", "label", "Textures/circleOutline"}, "x3", 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    MultiplierHUD hud(1280, 720);
    hud.isBlackInFront = row.blackInFront;
    hud.currentMultiplier = row.multiplier;
    hud.blackCircle.currentRadius = 40.0f;
    hud.whiteCircle.currentRadius = 90.0f;
    const std::vector<Step> steps = hud.DrawSteps();
    std::vector<std::string> order;
    // Label steps are told apart by kind, so they get a marker here in place of a picture name;
    // this lets one list check the order of both sorts.
    for (const Step& s : steps) order.push_back(s.kind == Step::Kind::Label ? "label" : s.texture);
    EXPECT_EQ(order, row.order);
    for (const Step& s : steps) {
      EXPECT_FLOAT_EQ(s.x, 1160.0f);
      EXPECT_FLOAT_EQ(s.y, 600.0f);
      if (s.kind == Step::Kind::Label) {
        EXPECT_EQ(s.text, row.label);
        EXPECT_FLOAT_EQ(s.style.fontSize, 30.0f);
        EXPECT_EQ(s.style.color, engine::Vec4(row.labelGrey, row.labelGrey, row.labelGrey, 1.0f));
      } else if (s.texture == "Textures/circleOutline") {
        // The outline keeps the full radius whatever size the fills have, marking how far the
        // front circle can grow.
        EXPECT_FLOAT_EQ(s.radius, 160.0f);
      } else {
        EXPECT_FLOAT_EQ(s.radius, s.texture == "Textures/circleFillBlack" ? 40.0f : 90.0f);
      }
    }
  }
}

TEST_F(MultiplierHUDTest, PenalizeTakesOnePointButNeverBelowTheStart) {
  struct Row {
    int32_t value, after;
  };
  // The floor is the starting value 2, not zero. A value already under it is lifted to it, as -4
  // shows, rather than left or lowered further.
  for (const Row& row : std::vector<Row>{{10, 9}, {3, 2}, {2, 2}, {-4, 2}}) {
    MultiplierHUD hud(1280, 720);
    hud.currentValue = row.value;
    hud.Penalize(1.0f / 64.0f);
    EXPECT_EQ(hud.currentValue, row.after) << row.value;
  }
}

TEST_F(MultiplierHUDTest, TheStartingValueIsTwoHundredthsOfTheThresholdRoundedDown) {
  struct Row {
    int32_t max, start;
  };
  // Rounding down matters for small thresholds: 49 * 2 / 100 is 0.98 and gives 0. The results for
  // 600 and 2200 are the 12 and 44 that a rise restarts from.
  for (const Row& row : std::vector<Row>{{100, 2}, {600, 12}, {950, 19}, {1400, 28}, {2200, 44}, {49, 0}, {0, 0}}) {
    EXPECT_EQ(MultiplierHUD::getStartingCurrentValue(row.max), row.start) << row.max;
  }
}

// The shipped pictures: a black disc, a white disc and a white ring, each square and see-through
// outside the circle.
TEST_F(MultiplierHUDTest, TheCirclePicturesAreShippedAsDrawn) {
  struct Row {
    const char* texture;
    float grey;
    bool centreCovered;
  };
  const std::vector<Row> rows = {
      {MultiplierHUD::kBlackFill, 0.0f, true},
      {MultiplierHUD::kWhiteFill, 1.0f, true},
      {MultiplierHUD::kOutline, 1.0f, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.texture);
    auto texture = engine::Texture::Load(std::string("Resources/") + row.texture + ".png");
    // Stops the test on a failed load, since the lines below dereference the texture.
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->width(), texture->height());
    const int n = texture->width();
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).w, 0.0f);          // Corner: outside
    EXPECT_FLOAT_EQ(texture->GetPixel(n / 2, 2).w, 1.0f);      // Near the edge: on the circle
    EXPECT_FLOAT_EQ(texture->GetPixel(n / 2, 2).x, row.grey);
    // The outline is drawn last, over the fill and the label, so its centre has to be see-through
    // or it would hide them both.
    EXPECT_FLOAT_EQ(texture->GetPixel(n / 2, n / 2).w, row.centreCovered ? 1.0f : 0.0f);
  }
}

}  // namespace
