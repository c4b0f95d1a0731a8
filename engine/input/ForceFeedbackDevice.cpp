/*
 * Drives one constant-force effect through SDL's haptic API. Init opens the first device that
 * supports such an effect, SetForces prepares its strength and direction, and StartEffect uploads
 * it on first use and runs it until StopEffect. Without an open device the force calls do nothing,
 * and Free returns the object to a state from which Init can run again.
 */
#include "engine/input/ForceFeedbackDevice.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

class SdlForceFeedback final : public ForceFeedbackDevice {
 public:
  ~SdlForceFeedback() override { Free(); }

  bool Init() override {
    if (haptic_) return true;
    // SDL counts subsystem starts, so the flag keeps a repeated Init after a failed search from
    // adding one that Free would not undo.
    if (!subsystem_) {
      if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
      subsystem_ = true;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticQuery(h) & SDL_HAPTIC_CONSTANT) {
        haptic_ = h;
        return true;
      }
      SDL_HapticClose(h);
    }
    return false;
  }

  bool Acquire() override { return haptic_ != nullptr; }

  void SetForces(int x, int y) override {
    if (!haptic_) return;
    // Stored even before the effect exists, because StartEffect creates it from this copy.
    effect_ = Effect(x, y);
    if (effectId_ >= 0) SDL_HapticUpdateEffect(haptic_, effectId_, &effect_);
  }

  void StartEffect() override {
    if (!haptic_) return;
    // A failed creation leaves the id negative, so the next start tries again.
    if (effectId_ < 0) effectId_ = SDL_HapticNewEffect(haptic_, &effect_);
    if (effectId_ >= 0) SDL_HapticRunEffect(haptic_, effectId_, SDL_HAPTIC_INFINITY);
  }

  void StopEffect() override {
    if (haptic_ && effectId_ >= 0) SDL_HapticStopEffect(haptic_, effectId_);
  }

  void SetAutoCenter(bool on) override {
    if (haptic_ && (SDL_HapticQuery(haptic_) & SDL_HAPTIC_AUTOCENTER)) SDL_HapticSetAutocenter(haptic_, on ? 100 : 0);
  }

  void Free() override {
    if (haptic_) {
      // The effect belongs to the open device and must go before it is closed; the subsystem quits
      // last.
      if (effectId_ >= 0) SDL_HapticDestroyEffect(haptic_, effectId_);
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
    effectId_ = -1;
    if (subsystem_) {
      SDL_QuitSubSystem(SDL_INIT_HAPTIC);
      subsystem_ = false;
    }
  }

 private:
  // A constant force along the direction of (x, y), as strong as the larger of the two.
  static SDL_HapticEffect Effect(int x, int y) {
    SDL_HapticEffect e{};
    e.type = SDL_HAPTIC_CONSTANT;
    e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    e.constant.direction.dir[0] = x >= 0 ? 1 : -1;
    e.constant.direction.dir[1] = y == 0 ? 0 : (y > 0 ? 1 : -1);
    // Only the signs reach the direction: (3000, -8000) points to (1, -1) with strength 8000,
    // which ToLevel turns into 26213.
    int strongest = std::max(std::abs(std::clamp(x, -kMaxForce, kMaxForce)), std::abs(std::clamp(y, -kMaxForce, kMaxForce)));
    e.constant.level = ToLevel(strongest);
    e.constant.length = SDL_HAPTIC_INFINITY;
    return e;
  }

  SDL_Haptic* haptic_ = nullptr;
  bool subsystem_ = false;
  int effectId_ = -1;
  SDL_HapticEffect effect_ = Effect(0, 0);
};

}  // namespace

int16_t ForceFeedbackDevice::ToLevel(int force) {
  long clamped = std::clamp(force, -kMaxForce, kMaxForce);
  return static_cast<int16_t>(clamped * 32767 / kMaxForce);
}

std::unique_ptr<ForceFeedbackDevice> ForceFeedbackDevice::CreateDesktop() { return std::make_unique<SdlForceFeedback>(); }

}  // namespace engine
