// The wheel's skid marks and tyre smoke, fed by the slip speeds of its physics step.

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/effects/Skidmarks.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {
constexpr float kSlipToIntensity = 15.0f;  // m/s of slip above the threshold for a full mark
constexpr float kSmokeJitter = 0.1f;       // m each way about the contact
constexpr float kSmokeDrift = 0.05f;       // Share of the contact's speed a puff keeps
}  // namespace

void Wheel::CalcSkidmarks() {
  Skidmarks* marks = skidmarks.get();
  if (marks && slipVelo > slipVeloThreshold && isSkidMark) {
    slipSkidAmount = (slipVelo - slipVeloThreshold) / kSlipToIntensity;
    marks->markWidth = width;
    lastSkid = marks->AddSkidMark(hitDown.point, hitDown.normal, slipSkidAmount, lastSkid);
  } else {
    // The next mark starts a new strip.
    lastSkid = -1;
  }
}

void Wheel::CalcSkidSmoke() {
  engine::ParticleSystem* smoke = skidSmoke.get();
  if (!smoke || !isSkidSmoke || !(slipVeloSmoke > slipVeloThreshold)) return;
  engine::EmitParams puff;
  float size = (slipVeloSmoke - slipVeloThreshold) / kSlipToIntensity * smoke->main.startSize.max * 0.1f;
  puff.startSize = std::clamp(size, 0.5f, 1.0f);
  // Lifted by half its largest size: a puff faces the camera, and its lower half would sink into
  // the road.
  float grown = smoke->sizeOverLifetime.enabled ? std::max(1.0f, smoke->sizeOverLifetime.endScale) : 1.0f;
  engine::Vec3 jitter(engine::Random::Range(-kSmokeJitter, kSmokeJitter), engine::Random::Range(-kSmokeJitter, kSmokeJitter),
                      engine::Random::Range(-kSmokeJitter, kSmokeJitter));
  puff.position = hitDown.point + hitDown.normal * (*puff.startSize * 0.5f * grown) + jitter;
  puff.velocity = wheelVelo * kSmokeDrift;
  puff.startLifetime = engine::Random::Range(smoke->main.startLifetime.min, smoke->main.startLifetime.max);
  puff.startColor = engine::Vec4(1.0f);
  smoke->Emit(puff, 1);
}

}  // namespace game
