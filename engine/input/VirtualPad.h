#pragma once
// A pad that exists only in software: an SDL virtual joystick shaped like a game controller.
// The scripted input drives one, and tests use it to connect, press, move and disconnect a pad
// and to read the rumble the game sends, all without hardware or a window.

#include <cstdint>
#include <string>

#include <SDL2/SDL_gamecontroller.h>

struct _SDL_Joystick;

namespace engine {

class VirtualPad {
 public:
  explicit VirtualPad(std::string name = "Virtual pad");  // Attaches the pad
  ~VirtualPad();                                          // Detaches it
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  int instanceId() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void Detach();

  // The new state reaches the game at the next frame's device update.
  void SetButton(SDL_GameControllerButton button, bool down);
  // Sticks -1..1 with right and up positive; triggers 0..1.
  void SetAxis(SDL_GameControllerAxis axis, float value);

  // The last rumble the pad was asked for (0..65535 per motor), and how often it was asked.
  uint16_t lowFrequencyRumble() const { return low_; }
  uint16_t highFrequencyRumble() const { return high_; }
  int rumbleRequests() const { return rumbleRequests_; }

 private:
  static int OnRumble(void* self, uint16_t low, uint16_t high);
  std::string name_;
  bool subsystem_ = false;
  int deviceIndex_ = -1;
  int instanceId_ = -1;
  _SDL_Joystick* joystick_ = nullptr;
  uint16_t low_ = 0, high_ = 0;
  int rumbleRequests_ = 0;
};

}  // namespace engine
