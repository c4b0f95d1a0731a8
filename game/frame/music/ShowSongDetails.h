#pragma once
// The now-playing panel: a small panel at the top right that slides in when a song starts,
// scrolls "Artist | Title" through its window past the panel's icon, and slides out again. It
// counts real time, so it moves at the same pace in a pause or in slow motion.
//
// It sits on the "SongDisplayer" canvas and finds its parts by path:
// "SafeRegionScale/SongDisplay" (the panel), ".../Mask/SongLabel" (the text, clipped by the
// mask) and ".../LeftPanel" (the icon the text scrolls under).

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ShowSongDetails : public engine::Behaviour {
 public:
  static constexpr float TEXT_SCROLL_SPEED = 50.0f;         // Canvas units a second
  static constexpr float kSlideSeconds = 1.0f;              // Real time
  static constexpr float kPanelInX = -138.0f, kPanelInY = -44.0f;  // From the top-right corner
  static constexpr float kPanelTravel = 400.0f;             // How far it slides

  engine::Ref<engine::RectTransform> SongPanel;
  engine::Vec2 InPosition{0.0f};
  engine::Vec2 LabelInPosition{0.0f};
  engine::Vec2 LabelOutPosition{0.0f};
  bool isAnimating = false;
  engine::Ref<engine::Text> songLabel;
  engine::Ref<engine::GameObject> leftPanelObject;

  void Awake() override;
  // Shows a clip name on the panel (restarting the animation when one runs).
  void Animate(std::string_view songDetails);

 private:
  void SetUp();
  engine::RectTransform* LabelRect() const;
  engine::Routine Animation();
  engine::Routine Slide(engine::Vec2 from, engine::Vec2 to);
  engine::Routine TextScroll();
  engine::Routine ShortScroll();
  void MoveLabel(float dx);
};

// The "SongDisplayer" canvas with its panel, under `parent` (the sound object).
engine::GameObject* BuildSongDisplayer(engine::World& world, engine::Transform* parent);

}  // namespace game
