/*
 * Attaches a software game controller to SDL and turns button, stick and trigger values into its
 * raw state. The constructor starts the joystick subsystem, attaches the device and opens it; if a
 * step fails, joystick_ stays null and the setters and Detach do nothing. SDL reports rumble
 * through OnRumble, which stores the request in the object for later reading.
 */
#include "engine/input/VirtualPad.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

VirtualPad::VirtualPad(std::string name) : name_(std::move(name)) {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (!subsystem_) {
    Log::EngineWarning(fmt::format("input: no virtual pad: {}", SDL_GetError()));
    return;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
  desc.name = name_.c_str();
  // OnRumble gets this address back, so the object must stay where it is while the pad is
  // attached.
  desc.userdata = this;
  desc.Rumble = &VirtualPad::OnRumble;
  deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
  if (deviceIndex_ < 0) {
    Log::EngineWarning(fmt::format("input: no virtual pad: {}", SDL_GetError()));
    return;
  }
  // The pad must be open for its state to be set.
  joystick_ = SDL_JoystickOpen(deviceIndex_);
  if (!joystick_) {
    SDL_JoystickDetachVirtual(deviceIndex_);
    return;
  }
  instanceId_ = SDL_JoystickInstanceID(joystick_);
  // Triggers rest released.
  SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
  SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
}

VirtualPad::~VirtualPad() {
  Detach();
  // Comes after Detach, since closing the pad needs the subsystem, and runs only when the
  // constructor's start succeeded, which keeps SDL's count of starts and stops balanced.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::Detach() {
  if (!joystick_) return;
  // The device index may have moved since the pad was attached; find it by instance id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) {
      SDL_JoystickDetachVirtual(i);
      // Indices can shift once a device is gone, so the search must end here.
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, float value) {
  if (!joystick_) return;
  float v = std::isfinite(value) ? value : 0.0f;
  long raw;
  // A trigger at 0 becomes -32768 and at 1 becomes 32767, while a centred stick stays at raw 0.
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // SDL reads a virtual trigger from the whole axis range: its minimum is released.
    raw = std::lround(-32768.0 + std::clamp(v, 0.0f, 1.0f) * 65535.0);
  } else {
    // SDL counts stick y downwards, so full up, 1, becomes -32767.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    raw = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0);
  }
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(raw));
}

int VirtualPad::OnRumble(void* self, uint16_t low, uint16_t high) {
  auto* pad = static_cast<VirtualPad*>(self);
  pad->low_ = low;
  pad->high_ = high;
  pad->rumbleRequests_ += 1;
  return 0;
}

}  // namespace engine
