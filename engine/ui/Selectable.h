#pragma once
// Controls the event system can select: navigation between them and their state colours.
//
// Automatic navigation picks, among the other selectable controls on screen, the one whose centre
// lies most nearly in the asked direction and closest (scored by the distance along
// the direction over the squared distance). A control is selectable while it is interactable,
// enabled and active in the hierarchy; one on a hidden panel never is.

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Selectable;

struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  // Explicit mode only.
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
};

// Tints of the target graphic by state.
struct ColorBlock {
  Vec4 normalColor{1.0f};
  Vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedSeconds = 0.1f;  // s of real time the pressed tint shows after a press
};

class Selectable : public Behaviour, public MoveHandler, public SelectHandler, public DeselectHandler {
 public:
  bool interactable = true;
  Navigation navigation;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // The graphic on this object when empty

  // Interactable, enabled and active in the hierarchy.
  bool IsInteractable() const;
  bool IsSelected() const;
  // Makes this the event system's selected control.
  void Select();

  // The neighbour a move would select; nullptr for none.
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  Selectable* Navigate(MoveDirection direction) const;
  // The best control in a direction in world space (screen pixels for overlay canvases).
  Selectable* FindSelectable(const Vec3& worldDirection) const;

  // Every selectable control of the current world.
  static std::vector<Selectable*> AllSelectable();

  Graphic* graphic() const;
  // The tint the target graphic shows now, given the event system's selected object.
  Vec4 StateTint(const GameObject* selected) const;
  Vec4 StateTint() const;
  void MarkPressed();

  void OnMove(MoveDirection direction) override;
  void OnSelect() override {}
  void OnDeselect() override {}

 private:
  double pressedUntil_ = -1.0;
};

class Button : public Selectable, public SubmitHandler, public PointerClickHandler {
 public:
  UiEvent onClick;

  // Clicks when interactable.
  void Press();
  void OnSubmit() override { Press(); }
  void OnPointerClick() override { Press(); }
};

}  // namespace engine
