/*
 * Keeps the values written to a virtual controller and turns them into what its maps read. Writers
 * look an element up by name and store into the live arrays; a press is also latched, and Update
 * folds live and latched buttons into the frame state that GetButton reads. Axes have no such
 * frame copy, so GetAxis sees a write at once.
 */
#include "engine/input/CustomController.h"

#include <algorithm>
#include <cmath>

namespace engine {

CustomController::CustomController(int id, std::string name, std::vector<std::string> axes,
                                   std::vector<std::string> buttons)
    : id_(id), name_(std::move(name)), axisNames_(std::move(axes)), buttonNames_(std::move(buttons)) {
  // The value arrays run parallel to the name lists, so an index found by name fits each of them.
  axes_.assign(axisNames_.size(), 0.0f);
  buttons_.assign(buttonNames_.size(), 0);
  latched_ = buttons_;
  frameButtons_ = buttons_;
}

int CustomController::AxisIndex(std::string_view element) const {
  auto it = std::find(axisNames_.begin(), axisNames_.end(), element);
  return it == axisNames_.end() ? -1 : static_cast<int>(it - axisNames_.begin());
}

int CustomController::ButtonIndex(std::string_view element) const {
  auto it = std::find(buttonNames_.begin(), buttonNames_.end(), element);
  return it == buttonNames_.end() ? -1 : static_cast<int>(it - buttonNames_.begin());
}

bool CustomController::SetAxisValue(std::string_view element, float value) {
  int i = AxisIndex(element);
  if (i < 0) return false;
  // The tilt writer may write up to 2; a non-number counts as centred.
  axes_[static_cast<size_t>(i)] = std::isfinite(value) ? value : 0.0f;
  return true;
}

bool CustomController::SetButtonValue(std::string_view element, bool pressed) {
  int i = ButtonIndex(element);
  if (i < 0) return false;
  buttons_[static_cast<size_t>(i)] = pressed ? 1 : 0;
  // A release leaves the latch set: press and release before Update give buttons_ 0 but
  // frameButtons_ 1, and the following Update brings it back to 0.
  if (pressed) latched_[static_cast<size_t>(i)] = 1;
  return true;
}

float CustomController::GetAxisValue(std::string_view element) const {
  int i = AxisIndex(element);
  return i < 0 ? 0.0f : axes_[static_cast<size_t>(i)];
}

// Reads the last written value, not the frame state, so it can be false while GetButton is still
// true.
bool CustomController::GetButtonValue(std::string_view element) const {
  int i = ButtonIndex(element);
  return i >= 0 && buttons_[static_cast<size_t>(i)];
}

void CustomController::ClearValues() {
  std::fill(axes_.begin(), axes_.end(), 0.0f);
  std::fill(buttons_.begin(), buttons_.end(), 0);
}

void CustomController::Update() {
  // A touch button pressed and released between two frames still counts as held for one frame.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    frameButtons_[i] = (buttons_[i] || latched_[i]) ? 1 : 0;
    latched_[i] = 0;
  }
}

// The -1 that AxisIndex gives for an absent element reads as 0 here.
float CustomController::GetAxis(int index) const {
  return index >= 0 && index < static_cast<int>(axes_.size()) ? axes_[static_cast<size_t>(index)] : 0.0f;
}

bool CustomController::GetButton(int index) const {
  return index >= 0 && index < static_cast<int>(frameButtons_.size()) && frameButtons_[static_cast<size_t>(index)];
}

}  // namespace engine
