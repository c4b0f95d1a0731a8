#pragma once
// Small HUD components a scene may carry. GameHUD shows its texts and their backgrounds only while
// an event runs, and can ease a shown total toward the banked one; CarHud only holds its values;
// PointsDisplay writes the banked total into a 3D text.

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Graphic;
class Text;
class TextMesh;
}  // namespace engine

namespace game {

class GameHUD : public engine::Behaviour {
 public:
  static constexpr double kEaseShare = 0.07;  // Share of the gap closed per step

  void Update() override;
  // One step of the shown total toward the banked one.
  void incrementTotalPointsAnimation();
  void UpdateTime() {}
  void UpdateLaps() {}
  void fadeOut(engine::AudioSource* /*sound*/) {}

  engine::Ref<engine::Text> pointsText;
  engine::Ref<engine::Text> lapsAndTimeText;
  engine::Ref<engine::Graphic> backgroundPoints;
  engine::Ref<engine::Graphic> backgroundLapsAndTime;
  int32_t displayedValue = 0;
  int32_t totalPointsLastUpdate = 0;
};

class CarHud : public engine::Behaviour {
 public:
  int32_t displayedValue = 0;
  int32_t pointsToBeAdded = 0;
  int32_t totalPointsLastUpdate = 0;
  engine::Ref<engine::AudioSource> incrementingSound;
};

class PointsDisplay : public engine::Behaviour {
 public:
  void Update() override;
  engine::Ref<engine::TextMesh> textMesh;
};

}  // namespace game
