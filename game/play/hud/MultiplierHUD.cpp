/*
 * Tracks a multiplier and its value and turns them into a list of circles and a label. Update
 * changes the state, DrawSteps describes the picture without touching ImGui, and Draw only carries
 * that list out. The black and white circles take turns as the front one, which alone is resized,
 * so the other keeps the radius it last had.
 */
#include "game/play/hud/MultiplierHUD.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/World.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiTextures.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

MultiplierHUD::MultiplierHUD() : MultiplierHUD(engine::Screen::width(), engine::Screen::height()) {}

MultiplierHUD::MultiplierHUD(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {
  Reset();
}

void MultiplierHUD::Reset() {
  currentMultiplier = 0;
  // With the default thresholds this is 2 percent of 100, so the value starts at 2.
  defaultCurrentValue = currentValue = getStartingCurrentValue(multiplierValues.empty() ? 0 : multiplierValues[0]);
  multiplierJustChanged = false;
  isBlackInFront = false;
  // The centre lies a sixth of the screen height in from the right and bottom edges: 1920 x 1080
  // gives 1740, 900 and a largest radius of 240. The size is the one stored at construction.
  const float x = static_cast<float>(screenWidth_) - static_cast<float>(screenHeight_) / 6.0f;
  const float y = static_cast<float>(screenHeight_) - static_cast<float>(screenHeight_) / 6.0f;
  const auto maxRadius = static_cast<float>(screenWidth_ / 8);
  blackCircle = {x, y, maxRadius, 0.0f, kBlackFill};
  whiteCircle = {x, y, maxRadius, 0.0f, kWhiteFill};
  outlineCircle = {x, y, maxRadius, 0.0f, kOutline};
}

int32_t MultiplierHUD::Threshold() const {
  if (multiplierValues.empty()) return 0;
  auto i = static_cast<size_t>(std::clamp<int32_t>(currentMultiplier, 0, static_cast<int32_t>(multiplierValues.size()) - 1));
  return multiplierValues[i];
}

void MultiplierHUD::Update() {
  // The flip waits for the call after the rise, so the full front circle is still there for one
  // frame before the other colour starts small.
  if (multiplierJustChanged) {
    isBlackInFront = !isBlackInFront;
    multiplierJustChanged = false;
  }
  PointsDynamicCircle& front = isBlackInFront ? blackCircle : whiteCircle;
  const int32_t threshold = Threshold();
  // A threshold of 0 would divide by zero, so the circle is shown full instead.
  front.currentRadius = threshold > 0 ? front.maxRadius * static_cast<float>(currentValue) / static_cast<float>(threshold)
                                      : front.maxRadius;
  if (front.currentRadius > front.maxRadius) {
    front.currentRadius = front.maxRadius;
    BrimbleDebug::LogWarning("Warning: current radius exceeds maxradius");
  }
  const auto next = static_cast<size_t>(currentMultiplier) + 1;
  if (currentMultiplier >= 0 && currentMultiplier <= kHighestRise && currentValue > threshold && next < multiplierValues.size()) {
    ++currentMultiplier;
    // Points beyond the threshold are dropped here: passing 100 restarts the value at 12, which is
    // 2 percent of 600.
    currentValue = getStartingCurrentValue(multiplierValues[next]);
    multiplierJustChanged = true;
  }
}

std::vector<MultiplierHUD::DrawStep> MultiplierHUD::DrawSteps() const {
  auto circle = [](const PointsDynamicCircle& c, float radius) {
    DrawStep step;
    step.texture = c.texture;
    step.x = c.x;
    step.y = c.y;
    step.radius = radius;
    return step;
  };
  std::vector<DrawStep> steps;
  steps.push_back(circle(blackCircle, blackCircle.currentRadius));
  // White goes on top of black, so it is left out while black is in front; its full circle from
  // the round before would hide the growing black one.
  if (!isBlackInFront) steps.push_back(circle(whiteCircle, whiteCircle.currentRadius));
  DrawStep label;
  label.kind = DrawStep::Kind::Label;
  label.x = outlineCircle.x;
  label.y = outlineCircle.y;
  std::string shown = "x";
  shown += std::to_string(currentMultiplier + 1);
  label.text = std::move(shown);
  // The label takes the colour opposite to the front circle to stay readable on it.
  label.style = isBlackInFront ? whiteText : blackText;
  steps.push_back(label);
  steps.push_back(circle(outlineCircle, outlineCircle.maxRadius));
  return steps;
}

void MultiplierHUD::Draw() const {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  engine::Gui::Get(*world);
  ImDrawList* list = ImGui::GetForegroundDrawList();
  auto colour = [](const engine::Vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); };
  for (const DrawStep& step : DrawSteps()) {
    if (step.kind == DrawStep::Kind::Label) {
      ImFont* font = engine::Gui::Font(step.style.fontSize);
      // The huge width limit and zero wrap width measure the text as a single line; half that size
      // is then taken off to centre it.
      ImVec2 size = font->CalcTextSizeA(step.style.fontSize, 1e9f, 0.0f, step.text.c_str());
      list->AddText(font, step.style.fontSize, ImVec2(step.x - size.x * 0.5f, step.y - size.y * 0.5f),
                    colour(step.style.color), step.text.c_str());
      continue;
    }
    // A fill that has not grown yet, such as black in the first round, has radius 0 and is
    // skipped.
    if (step.radius <= 0.0f) continue;
    ImVec2 lo(step.x - step.radius, step.y - step.radius);
    ImVec2 hi(step.x + step.radius, step.y + step.radius);
    if (void* picture = engine::UiTextureFor("Resources/" + step.texture + ".png")) {
      list->AddImage(picture, lo, hi);
    } else if (step.texture == kOutline) {
      list->AddCircle(ImVec2(step.x, step.y), step.radius, IM_COL32_WHITE, 0, 4.0f);
    } else {
      list->AddCircleFilled(ImVec2(step.x, step.y), step.radius,
                            step.texture == kBlackFill ? IM_COL32_BLACK : IM_COL32_WHITE);
    }
  }
}

void MultiplierHUD::Penalize(float /*deltaTime*/) { currentValue = std::max(currentValue - 1, defaultCurrentValue); }

// The cast cuts off the fraction, so a threshold of 40 gives 0.8 and starts at 0.
int32_t MultiplierHUD::getStartingCurrentValue(int32_t max) {
  return static_cast<int32_t>(static_cast<float>(max) * kStartShare);
}

}  // namespace game
