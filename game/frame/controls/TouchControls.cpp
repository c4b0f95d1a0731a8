/*
 * Builds the touch overlay in code: one canvas, an area in it, and in that area the pedals group
 * and four steering groups. The components put on the controls do the writing to the touch
 * controller; Build only creates and wires them. It hides the groups, hands them to
 * ControlSchemeSelector as lists, and adds TouchControlToggler, whose Start has the selector apply
 * the stored scheme.
 */
#include "game/frame/controls/TouchControls.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/controls/ControlSchemeSelector.h"
#include "game/frame/controls/TouchControlToggler.h"
#include "game/frame/controls/TouchInputs.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;
using Objects = ControlSchemeSelector::Objects;

// Has to equal the kRestAlpha of TouchInputs.cpp, which ButtonInput sets on release; otherwise a
// button would look different after its first press.
constexpr float kRestAlpha = 0.35f;

// Has the full layout size and no offset, so controls nested in a group can use the positions of
// TouchControls.h unchanged.
engine::RectTransform* Group(engine::World& world, const char* name, engine::Transform* parent) {
  return engine::CreateUiObject(world, name, parent, {1920.0f, 1080.0f});
}

void Caption(engine::World& world, engine::Transform* parent, Vec2 size, const char* text, float fontSize) {
  engine::RectTransform* rect = engine::CreateUiObject(world, "label", parent, size);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = Vec4(0.1f, 0.1f, 0.12f, 0.9f);
  label->alignment = engine::TextAnchor::MiddleCenter;
  // The label lets touches through to the button's image behind it.
  label->raycastTarget = false;
}

// `name` is the scene object's name, `element` the touch controller button it presses. They can
// differ: the object "Pause" presses "Start".
engine::GameObject* Button(engine::World& world, const char* name, const char* element, engine::Transform* parent,
                           Vec2 size, Vec2 position, const char* text) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, size, position);
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  image->color = Vec4(1.0f, 1.0f, 1.0f, kRestAlpha);
  // Must share the object with the Image, which ButtonInput looks up there to change the opacity
  // while held.
  rect->gameObject()->AddComponent<ButtonInput>()->elementName = element;
  // The text follows the button's height: 260 units give the throttle size 78, 90 units give pause
  // size 27.
  Caption(world, &rect->transform(), size, text, size.y * 0.3f);
  return rect->gameObject();
}

// Tilt sets show a strip that says so, and steer by themselves.
engine::GameObject* TiltSet(engine::World& world, const char* name, engine::Transform* parent,
                            std::vector<engine::Keyframe> feel) {
  engine::RectTransform* set = Group(world, name, parent);
  engine::RectTransform* strip = engine::CreateUiObject(world, "TiltSign", &set->transform(), {360.0f, 70.0f},
                                                        {TouchControls::kStickX, TouchControls::kSteerY});
  auto* image = strip->gameObject()->AddComponent<engine::Image>();
  image->color = Vec4(1.0f, 1.0f, 1.0f, 0.2f);
  image->raycastTarget = false;
  Caption(world, &strip->transform(), {360.0f, 70.0f}, "TILT", 40.0f);
  // Sits on the set itself, not on the strip, so hiding the set also ends the tilt steering, and
  // its OnDisable puts both stick axes back to 0.
  auto* tilt = set->gameObject()->AddComponent<AccelerometerInput>();
  tilt->accelerometerFeel.keys = std::move(feel);
  return set->gameObject();
}

// StickFor reads only the x of the curve's value, so the factor goes there and the rest stays 0.
engine::Keyframe Key(float at, float factor) { return engine::Keyframe{at, Vec4(factor, 0.0f, 0.0f, 0.0f)}; }

}  // namespace

engine::GameObject* TouchControls::Build(engine::World& world, bool eventSystem) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "TouchControls");
  canvas->sortingOrder = 10;  // Over the HUD
  engine::Transform* root = &canvas->transform();
  engine::RectTransform* area = Group(world, "SafeRegionScale", root);
  engine::Transform* at = &area->transform();

  // The pedals and the pause button belong to every set.
  engine::RectTransform* pedals = Group(world, "Pedals", at);
  engine::GameObject* throttle = Button(world, "Throttle", "Throttle", &pedals->transform(), {220.0f, 260.0f},
                                        {kThrottleX, kThrottleY}, "GAS");
  engine::GameObject* brake =
      Button(world, "Brake", "Brake", &pedals->transform(), {200.0f, 200.0f}, {kBrakeX, kBrakeY}, "BRAKE");
  engine::GameObject* handbrake = Button(world, "Handbrake", "Handbrake", &pedals->transform(), {200.0f, 140.0f},
                                         {kHandbrakeX, kHandbrakeY}, "HAND");
  engine::GameObject* pause =
      Button(world, "Pause", "Start", &pedals->transform(), {120.0f, 90.0f}, {kPauseX, kPauseY}, "II");

  // These two press button elements, while the stick and tilt sets write the "Stick X" and "Stick
  // Y" axes.
  engine::RectTransform* buttons = Group(world, "Buttons", at);
  engine::GameObject* left =
      Button(world, "Left", "Left", &buttons->transform(), {220.0f, 220.0f}, {kLeftX, kSteerY}, "<");
  engine::GameObject* right =
      Button(world, "Right", "Right", &buttons->transform(), {220.0f, 220.0f}, {kRightX, kSteerY}, ">");

  engine::RectTransform* stickSet = Group(world, "Joystick", at);
  engine::RectTransform* stickRect =
      engine::CreateUiObject(world, "Stick", &stickSet->transform(), {360.0f, 360.0f}, {kStickX, kStickY});
  stickRect->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f, 1.0f, 1.0f, 0.25f);
  engine::RectTransform* knob = engine::CreateUiObject(world, "Knob", &stickRect->transform(), {140.0f, 140.0f});
  knob->gameObject()->AddComponent<engine::Image>()->color = Vec4(1.0f, 1.0f, 1.0f, 0.6f);
  // The stick has to be in place before SteeringInput is added, because that component's Awake
  // looks for it once and registers its listener then.
  auto* stick = stickRect->gameObject()->AddComponent<engine::OnScreenStick>();
  stick->knob = knob;
  stickRect->gameObject()->AddComponent<SteeringInput>();

  // Scheme 3 answers in proportion; the everyday tilt (scheme 2) is gentle near the middle.
  engine::GameObject* tilt = TiltSet(world, "Accelerometer", at, {Key(-1.0f, 1.0f), Key(1.0f, 1.0f)});
  // Full tilt gives 2 in both sets. Near the middle the factor here is about 0.5, so a component
  // of 0.02 gives about 0.02 instead of 0.04.
  engine::GameObject* tilt2 =
      TiltSet(world, "Accelerometer2", at, {Key(-1.0f, 1.0f), Key(0.0f, 0.5f), Key(1.0f, 1.0f)});

  // Everything starts hidden; the selector shows the chosen set.
  for (engine::RectTransform* set : {pedals, buttons, stickSet}) set->gameObject()->SetActive(false);
  tilt->SetActive(false);
  tilt2->SetActive(false);

  engine::GameObject* object = canvas->gameObject();
  auto* selector = object->AddComponent<ControlSchemeSelector>();
  auto refs = [](std::initializer_list<engine::GameObject*> list) {
    Objects out;
    for (engine::GameObject* o : list) out.emplace_back(o);
    return out;
  };
  // The pedals group is in all four lists, so hiding one list after showing another would take the
  // pedals away as well.
  selector->buttons = refs({buttons->gameObject(), pedals->gameObject()});
  selector->joystick = refs({stickSet->gameObject(), pedals->gameObject()});
  selector->accelerometer = refs({tilt, pedals->gameObject()});
  selector->accelerometer2 = refs({tilt2, pedals->gameObject()});
  // Holds the single controls, not their groups; the tilt strips are left out.
  selector->controlButtons = refs({throttle, brake, handbrake, pause, left, right, stickRect->gameObject()});
  // Goes on the canvas object, which Build leaves active, so Update can still notice a finger
  // while the sets are hidden.
  object->AddComponent<TouchControlToggler>();

  if (eventSystem) world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  return object;
}

}  // namespace game
