#pragma once
// A force-feedback steering wheel: one constant-force effect whose strength the game sets.
//
// The desktop device is SDL's haptic API: the first haptic device that plays a constant force.
// SDL needs no window for it. Forces run -10000..10000 on each axis and are mapped onto SDL's
// effect level. With no such device nothing is opened and nothing is sent.

#include <cstdint>
#include <memory>

namespace engine {

class ForceFeedbackDevice {
 public:
  static constexpr int kMaxForce = 10000;

  virtual ~ForceFeedbackDevice() = default;
  // Finds and opens the device; false when there is none.
  virtual bool Init() = 0;
  // Takes the device for this program; false when it is not open.
  virtual bool Acquire() = 0;
  // The effect's force on x and y, each clamped to -10000..10000.
  virtual void SetForces(int x, int y) = 0;
  virtual void StartEffect() = 0;
  virtual void StopEffect() = 0;
  virtual void SetAutoCenter(bool on) = 0;
  virtual void Free() = 0;

  // The SDL device.
  static std::unique_ptr<ForceFeedbackDevice> CreateDesktop();
  // SDL's effect level (-32767..32767) for a force.
  static int16_t ToLevel(int force);
};

}  // namespace engine
