#pragma once
// The UI's event system: exactly one selected control, and the events sent to it.
//
// Navigation (a direction), submit and cancel go to the selected object: each active, enabled
// component on it that handles the event gets it. A selectable control answers a move by
// selecting its neighbour in that direction; a button answers submit by clicking. A selected
// object that is hidden gets no events, so nothing on a hidden panel reacts.
//
// The input side feeds it through a NavigationInput, or calls Move, Submit and Cancel itself.
// Unless another is set, it reads player 0's menu actions of the input maps: "UIHorizontal" and
// "UIVertical" to move, "UISubmit" and "UICancel". A held direction repeats after repeatDelay,
// actionsPerSecond times a second, on real time.
//
// Fingers: each touch that goes down on the screen presses the topmost control under it (the
// nearest object above the graphic hit that takes pointer events); that control gets the finger's
// down, then a drag each frame the finger moves, and its up when the finger lifts, wherever the
// finger is by then. Several fingers press several controls at once. A finger lifted over the
// control it pressed also clicks it; a control that can be selected is selected by the press.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

enum class MoveDirection { None, Left, Up, Right, Down };

// Handlers a component can implement to take events of the selected control.
class SelectHandler { public: virtual ~SelectHandler() = default; virtual void OnSelect() = 0; };
class DeselectHandler { public: virtual ~DeselectHandler() = default; virtual void OnDeselect() = 0; };
class MoveHandler { public: virtual ~MoveHandler() = default; virtual void OnMove(MoveDirection direction) = 0; };
class SubmitHandler { public: virtual ~SubmitHandler() = default; virtual void OnSubmit() = 0; };
class CancelHandler { public: virtual ~CancelHandler() = default; virtual void OnCancel() = 0; };
class PointerClickHandler { public: virtual ~PointerClickHandler() = default; virtual void OnPointerClick() = 0; };

// One finger on a control: its id and where it is, in screen pixels (x right, y down from the
// top-left corner).
struct PointerEventData {
  int64_t fingerId = 0;
  Vec2 position{0.0f};
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& finger) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& finger) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& finger) = 0;
};

// Where the menu actions come from; the input maps implement it.
class NavigationInput {
 public:
  virtual ~NavigationInput() = default;
  virtual Vec2 NavigationAxis() = 0;  // Held direction, -1..1 (x right, y up)
  virtual bool SubmitPressed() = 0;   // Went down this frame
  virtual bool CancelPressed() = 0;   // Went down this frame
};

// Sends an event to every active, enabled component of `object` that handles it; the number
// of components reached.
template <class Handler, class F>
int SendEvent(GameObject* object, F&& call) {
  if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return 0;
  std::vector<Handler*> handlers;
  for (const auto& c : object->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c.get())) handlers.push_back(h);
  }
  for (Handler* h : handlers) call(*h);
  return static_cast<int>(handlers.size());
}

class EventSystem : public Behaviour {
 public:
  // The event system of the current world: the first active one.
  static EventSystem* current();

  Ref<GameObject> firstSelectedGameObject;  // Selected when the event system starts
  bool sendNavigationEvents = true;         // Reads the NavigationInput each frame
  float repeatDelay = 0.5f;                 // s of real time before a held direction repeats
  float actionsPerSecond = 10.0f;           // Repeats per second after that

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old control and selects the new one (nullptr selects nothing). A selection
  // asked for while one is being made (from OnSelect or OnDeselect) is ignored.
  void SetSelectedGameObject(GameObject* object);

  // Events to the selected control; the number of components that took them.
  int Move(MoveDirection direction);
  int Submit();
  int Cancel();
  // A pointer press at a screen pixel (x right, y down from the top-left corner): selects and
  // clicks the topmost control there. False when no control is there.
  bool Click(const Vec2& screenPixel);
  // The control a finger holds pressed now; nullptr for none.
  GameObject* pressedBy(int64_t fingerId) const;

  // Not owned; nullptr goes back to the menu actions of player 0.
  void SetInput(NavigationInput* input) { input_ = input; }
  NavigationInput* input() const { return input_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void UpdateFingers();
  struct Press {
    int64_t fingerId = 0;
    Ref<GameObject> target;
  };
  std::vector<Press> presses_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  NavigationInput* input_ = nullptr;
  std::unique_ptr<NavigationInput> menuActions_;  // The default, made on first use
  MoveDirection heldDirection_ = MoveDirection::None;
  double nextRepeat_ = 0.0;
};

}  // namespace engine
