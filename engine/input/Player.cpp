/*
 * Turns keys, pad elements and custom-controller elements into named action values. LoadMap
 * resolves a library map's element names to indices once, and Evaluate then reads the devices
 * through ElementValue on each pass. It keeps the strongest source of an action and stores the
 * values and held flags in actions_, which the getters read through State. An action's id is its
 * index in actions_, so that vector has to cover the library's actions before it is indexed.
 * Bindings hold these ids too, so ReloadMaps has to rebuild the maps when the library is replaced.
 */
#include "engine/input/Player.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

constexpr float kButtonThreshold = 0.5f;  // An action counts as a held button from this size on

// Writes element and index on success and leaves out untouched on failure; the caller has already
// filled in action, pole, range and invert.
bool Resolve(const ActionBinding& b, ControllerType type, const CustomController* custom,
             ControllerMap::Binding& out) {
  switch (type) {
    case ControllerType::Keyboard: {
      SDL_Scancode code = SDL_GetScancodeFromName(b.element.c_str());
      if (code == SDL_SCANCODE_UNKNOWN) return false;
      out.element = ControllerMap::Element::Key;
      out.index = code;
      return true;
    }
    case ControllerType::Joystick: {
      SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(b.element.c_str());
      if (button != SDL_CONTROLLER_BUTTON_INVALID) {
        out.element = ControllerMap::Element::PadButton;
        out.index = button;
        return true;
      }
      SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(b.element.c_str());
      if (axis == SDL_CONTROLLER_AXIS_INVALID) return false;
      out.element = ControllerMap::Element::PadAxis;
      out.index = axis;
      return true;
    }
    case ControllerType::Custom: {
      if (!custom) return false;
      if (int i = custom->ButtonIndex(b.element); i >= 0) {
        out.element = ControllerMap::Element::CustomButton;
        out.index = i;
        return true;
      }
      if (int i = custom->AxisIndex(b.element); i >= 0) {
        out.element = ControllerMap::Element::CustomAxis;
        out.index = i;
        return true;
      }
      return false;
    }
  }
  return false;
}

}  // namespace

Player::Player(InputSystem& system, int id)
    : system_(system), id_(id), name_(fmt::format("Player{}", id)), descriptiveName_(fmt::format("Player {}", id)) {
  ResizeActions();
}

// Only grows, so existing states keep their values when the library gains actions. ReloadMaps
// clears the vector first to get fresh ones.
void Player::ResizeActions() {
  if (actions_.size() < system_.library().actions().size()) actions_.resize(system_.library().actions().size());
}

// Returns a pointer into actions_, which a later resize can invalidate, so callers use it at once.
// nullptr covers both an unknown name and an id beyond the states.
const Player::ActionState* Player::State(std::string_view action) const {
  const InputAction* a = system_.library_.FindAction(action);
  if (!a || static_cast<size_t>(a->id) >= actions_.size()) {
    if (unknownLogged_.insert(std::string(action)).second) {
      Log::EngineWarning(fmt::format("input: no action named \"{}\"", action));
    }
    return nullptr;
  }
  return &actions_[static_cast<size_t>(a->id)];
}

float Player::GetAxis(std::string_view action) const {
  const ActionState* s = State(action);
  return s ? s->processed : 0.0f;
}
float Player::GetAxisRaw(std::string_view action) const {
  const ActionState* s = State(action);
  return s ? s->raw : 0.0f;
}
bool Player::GetButton(std::string_view action) const {
  const ActionState* s = State(action);
  return s && s->held;
}
// Compares the two latest Evaluate passes, so the answer stays the same however often it is asked
// between them. Raw values of 0.2 and then 0.6 make it true until the next pass.
bool Player::GetButtonDown(std::string_view action) const {
  const ActionState* s = State(action);
  return s && s->held && !s->wasHeld;
}
bool Player::GetButtonUp(std::string_view action) const {
  const ActionState* s = State(action);
  return s && !s->held && s->wasHeld;
}
bool Player::GetNegativeButton(std::string_view action) const {
  const ActionState* s = State(action);
  return s && s->negative;
}
bool Player::GetNegativeButtonDown(std::string_view action) const {
  const ActionState* s = State(action);
  return s && s->negative && !s->wasNegative;
}
bool Player::GetNegativeButtonUp(std::string_view action) const {
  const ActionState* s = State(action);
  return s && !s->negative && s->wasNegative;
}
bool Player::GetAnyButton() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const ActionState& s) { return s.held || s.negative; });
}
bool Player::GetAnyButtonDown() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const ActionState& s) {
    return (s.held && !s.wasHeld) || (s.negative && !s.wasNegative);
  });
}

std::vector<Joystick*> Player::joysticks() const { return system_.joysticks(); }
int Player::joystickCount() const { return system_.joystickCount(); }
std::vector<CustomController*> Player::customControllers() const { return {system_.touch_.get()}; }

void Player::SetMapsEnabled(bool enabled, int category) {
  if (category >= 0 && category < InputCategory::Count) categoryEnabled_[category] = enabled;
  for (ControllerMap& m : maps_) {
    if (m.category == category) m.enabled = enabled;
  }
}

void Player::SetAllMapsEnabled(bool enabled) {
  for (bool& c : categoryEnabled_) c = enabled;
  for (ControllerMap& m : maps_) m.enabled = enabled;
}

// The checks that can fail come before maps_ is touched, so a false result leaves the controller's
// current map in place.
bool Player::LoadMap(ControllerType type, int controllerId, int category, int layout, bool enabled) {
  const MapDefinition* def = system_.library_.FindMap(type, category, layout);
  if (!def) return false;
  const CustomController* custom = nullptr;
  if (type == ControllerType::Custom) {
    custom = system_.FindCustomController(controllerId);
    if (!custom) return false;
  } else if (type == ControllerType::Joystick) {
    Joystick* j = system_.FindJoystick(controllerId);
    // Bindings name game-controller elements, and an unrecognised pad reports raw button numbers
    // that those names do not fit.
    if (!j || !j->isRecognized()) return false;
  }
  ControllerMap map{type, controllerId, category, layout, enabled, def->name, {}};
  for (const ActionBinding& b : def->bindings) {
    const InputAction* action = system_.library_.FindAction(b.action);
    ControllerMap::Binding r{action ? action->id : 0, ControllerMap::Element::Key, 0, b.pole, b.range, b.invert};
    // A bad binding costs only itself. The rest of the map still loads and the result is true.
    if (!action || !Resolve(b, type, custom, r)) {
      Log::EngineWarning(fmt::format("input: map \"{}\" binds unknown \"{}\" to \"{}\"", def->name, b.element, b.action));
      continue;
    }
    map.bindings.push_back(r);
  }
  ResizeActions();
  // Loading an enabled map switches the category on for pads that connect later; loading a
  // disabled one does not switch it off.
  if (category >= 0 && category < InputCategory::Count && enabled) categoryEnabled_[category] = true;
  for (ControllerMap& m : maps_) {
    if (m.type == type && m.controllerId == controllerId && m.category == category) {
      // Replacing in place keeps the map's position, which decides ties in Evaluate and the
      // binding FirstElementMap finds first.
      m = std::move(map);
      return true;
    }
  }
  maps_.push_back(std::move(map));
  return true;
}

void Player::ReloadMaps() {
  // The old maps are set aside to look up layout and state while LoadMap fills the emptied list. A
  // map the new library lacks is therefore gone afterwards.
  std::vector<ControllerMap> before = std::move(maps_);
  maps_.clear();
  // Needed before ResizeActions, which would otherwise keep old states under ids that may now
  // belong to other actions.
  actions_.clear();
  ResizeActions();
  unknownLogged_.clear();
  auto reload = [&](ControllerType type, int controllerId) {
    for (int c = 0; c < InputCategory::Count; ++c) {
      int layout = 0;
      bool enabled = categoryEnabled_[c];
      for (const ControllerMap& m : before) {
        if (m.type == type && m.controllerId == controllerId && m.category == c) {
          layout = m.layout;
          enabled = m.enabled;
        }
      }
      LoadMap(type, controllerId, c, layout, enabled);
    }
  };
  reload(ControllerType::Keyboard, 0);
  reload(ControllerType::Custom, system_.touch_->id());
  for (Joystick* j : system_.joysticks()) reload(ControllerType::Joystick, j->id());
}

// Leaves the category states alone. Pointers from FindMap and FirstElementMap must not be used
// after the erase.
void Player::ClearMaps(ControllerType type, int controllerId) {
  std::erase_if(maps_, [&](const ControllerMap& m) { return m.type == type && m.controllerId == controllerId; });
}

const ControllerMap* Player::FindMap(ControllerType type, int controllerId, int category) const {
  for (const ControllerMap& m : maps_) {
    if (m.type == type && m.controllerId == controllerId && m.category == category) return &m;
  }
  return nullptr;
}

const ControllerMap::Binding* Player::FirstElementMap(ControllerType type, int controllerId,
                                                      std::string_view action) const {
  const InputAction* a = system_.library_.FindAction(action);
  if (!a) return nullptr;
  for (const ControllerMap& m : maps_) {
    if (m.type != type || m.controllerId != controllerId || !m.enabled) continue;
    for (const ControllerMap::Binding& b : m.bindings) {
      if (b.action == a->id) return &b;
    }
  }
  return nullptr;
}

int ElementIdentifierId(const ControllerMap::Binding& binding) {
  // Axes and buttons both count from 0, so the offset keeps them apart: button 2 stays 2 and axis
  // 2 becomes 102.
  if (binding.element == ControllerMap::Element::PadAxis) return kPadAxisElementBase + binding.index;
  return binding.index;
}

// Must number elements just as ElementIdentifierId does, or lookups by name and by binding would
// disagree: "a" gives 0 and "leftx" gives 100.
int PadElementIdentifierId(const std::string& element) {
  SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(element.c_str());
  if (button != SDL_CONTROLLER_BUTTON_INVALID) return button;
  SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(element.c_str());
  if (axis != SDL_CONTROLLER_AXIS_INVALID) return kPadAxisElementBase + axis;
  return -1;
}

bool Player::IsCategoryEnabled(int category) const {
  return category >= 0 && category < InputCategory::Count && categoryEnabled_[category];
}

bool Player::SetScriptedValue(std::string_view action, float value) {
  const InputAction* a = system_.library_.FindAction(action);
  if (!a) return false;
  ResizeActions();
  // The value holds until it is set again or ReloadMaps clears the states; Evaluate does not reset
  // it. NaN and infinity become 0, since clamp alone would let NaN through.
  actions_[static_cast<size_t>(a->id)].scripted = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  return true;
}

void Player::OnJoystickConnected(int joystickId) {
  // A new pad drives the player at once, in layout 0, with each category as it was last set; the
  // game may load another layout from its connected handler.
  for (int c = 0; c < InputCategory::Count; ++c) {
    LoadMap(ControllerType::Joystick, joystickId, c, 0, categoryEnabled_[c]);
  }
}

// Reads one binding's signed value. A missing controller returns 0 early without writing digital,
// so the caller must preset it.
float Player::ElementValue(const ControllerMap& map, const ControllerMap::Binding& b, bool& digital) const {
  float v = 0.0f;
  bool button = false;
  bool pressed = false;
  switch (b.element) {
    case ControllerMap::Element::Key:
      button = true;
      pressed = system_.GetKey(static_cast<Key>(b.index));
      break;
    case ControllerMap::Element::PadButton:
    case ControllerMap::Element::PadAxis: {
      Joystick* j = system_.FindJoystick(map.controllerId);
      if (!j) return 0.0f;
      if (b.element == ControllerMap::Element::PadButton) {
        button = true;
        pressed = j->GetButton(b.index);
      } else {
        v = j->GetAxis(b.index);
      }
      break;
    }
    case ControllerMap::Element::CustomButton:
    case ControllerMap::Element::CustomAxis: {
      CustomController* c = system_.FindCustomController(map.controllerId);
      if (!c) return 0.0f;
      if (b.element == ControllerMap::Element::CustomButton) {
        button = true;
        pressed = c->GetButton(b.index);
      } else {
        v = c->GetAxis(b.index);
      }
      break;
    }
  }
  digital = button;
  // The pole gives a button its sign, so two keys can drive one axis in opposite directions. range
  // and invert do not apply to buttons.
  if (button) return pressed ? (b.pole == Pole::Positive ? 1.0f : -1.0f) : 0.0f;
  // The range is cut before the sign is flipped: with Negative and invert, -0.8 becomes 0.8 and
  // +0.8 becomes 0.
  if (b.range == AxisRange::Positive) v = std::max(v, 0.0f);
  if (b.range == AxisRange::Negative) v = std::min(v, 0.0f);
  return b.invert ? -v : v;
}

// Meant to run once per frame: a second pass would copy held into wasHeld and end the went-down
// and went-up answers early.
void Player::Evaluate(float dt) {
  ResizeActions();
  const size_t n = actions_.size();
  std::vector<float> best(n, 0.0f);
  std::vector<uint8_t> digital(n, 0), bound(n, 0);
  for (const ControllerMap& m : maps_) {
    if (!m.enabled) continue;
    for (const ControllerMap::Binding& b : m.bindings) {
      size_t a = static_cast<size_t>(b.action);
      if (a >= n) continue;
      // Set even when the element reads 0, because a scripted value counts only for bound actions.
      bound[a] = 1;
      bool isDigital = false;
      float v = ElementValue(m, b, isDigital);
      // The largest magnitude wins with its sign: a stick at 0.4 loses to a key at -1. The
      // comparison is strict, so on a tie the earlier binding stays.
      if (std::fabs(v) > std::fabs(best[a])) {
        best[a] = v;
        digital[a] = isDigital ? 1 : 0;
      }
    }
  }
  const auto& defs = system_.library_.actions();
  for (size_t a = 0; a < n; ++a) {
    ActionState& s = actions_[a];
    // A script has to exceed the devices to take over, and it then counts as analog, which lets
    // its value through without easing.
    if (bound[a] && std::fabs(s.scripted) > std::fabs(best[a])) {
      best[a] = s.scripted;
      digital[a] = 0;
    }
    float raw = std::clamp(best[a], -1.0f, 1.0f);
    s.raw = raw;
    bool isAxis = a < defs.size() && defs[a].type == ActionType::Axis;
    if (isAxis && digital[a]) {
      float p = s.processed;
      if (raw != 0.0f && p != 0.0f && (raw > 0.0f) != (p > 0.0f)) p = 0.0f;  // Snap through 0
      float rate = raw == 0.0f ? digitalGravity : digitalSensitivity;
      float step = rate * dt;
      // min and max stop p at raw. At 3 per second and a dt of 0.1 the step is 0.3, so 0.9 goes to
      // 1 and not to 1.2.
      p = p < raw ? std::min(raw, p + step) : std::max(raw, p - step);
      s.processed = p;
    } else {
      s.processed = raw;
    }
    s.wasHeld = s.held;
    s.wasNegative = s.negative;
    // Taken from raw and not from the eased value, so a key counts as held in its first frame.
    // Exactly 0.5 is enough.
    s.held = raw >= kButtonThreshold;
    s.negative = raw <= -kButtonThreshold;
  }
}

}  // namespace engine
