// The wheel's ground contact: the ground ray, the suspension (spring, two-stage damper, anti-roll
// bar, tyre spring, bump stop), the road force pushed into the car body, the spin of the wheel
// against brakes, friction and the drivetrain, the hold on slopes at walking pace and the slip
// speeds the skid effects read.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/effects/Skidmarks.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

// Gives 0 for zero and also for NaN, since both comparisons are false then.
float Sign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

// Friction slows the spin by `delta` and never turns it round.
float ApplyFriction(float w, float delta) { return std::fabs(w) <= delta ? 0.0f : w - Sign(w) * delta; }

}  // namespace

const char* Wheel::PositionName(WheelPos p) {
  switch (p) {
    case WheelPos::FRONT_LEFT: return "FRONT_LEFT";
    case WheelPos::FRONT_RIGHT: return "FRONT_RIGHT";
    case WheelPos::REAR_LEFT: return "REAR_LEFT";
    case WheelPos::REAR_RIGHT: return "REAR_RIGHT";
  }
  // Reached when p holds a value outside the four enumerators, so callers still get a valid, empty
  // string.
  return "";
}

// Averages one float member over the wheels whose reference still resolves. Dead references count
// in neither the sum nor the divisor: values 2 and 4 plus one dead reference give 3. With no live
// wheel the result is 0 rather than a division by zero.
float Wheel::Mean(const std::vector<engine::Ref<Wheel>>& wheels, float Wheel::*field) {
  float sum = 0.0f;
  int n = 0;
  for (const auto& ref : wheels) {
    if (const Wheel* w = ref.get()) {
      sum += w->*field;
      ++n;
    }
  }
  return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Awake runs this once the surface grip is set. The order matters: LinkToCar supplies the car and
// trs that later steps read, the rim radius is settled before the sidewall height, and the mass is
// raised to its floor before the inertia and the tyre stiffness are worked out from it.
void Wheel::SetUpSuspension() {
  myTransform = &transform();
  physics_ = &world().GetOrCreateSystem<engine::PhysicsWorld>();
  CarDynamics* car = LinkToCar();
  float scaleY = (trs ? trs->lossyScale().y : 1.0f) * transform().lossyScale().y;
  // CalcWheelMovement multiplies the suspension offset by this inverse scale. A zero scale falls
  // back to 1.
  localScale = scaleY != 0.0f ? 1.0f / scaleY : 1.0f;
  GroundRayLayers();
  radiusLoaded = radius;
  if (rimRadius == 0.0f) rimRadius = 0.735f * radius;
  sidewallHeight = radius - rimRadius;
  float invStep = car ? car->invFixedTimeStepScalar : 1.0f;
  mass = std::max(mass, 50.0f * invStep);
  // Inertia of a solid disc, used when none is set. A 50 kg wheel of 0.3 m radius gets 0.5 * 50 *
  // 0.09 = 2.25 kg m².
  if (rotationalInertia <= 0.0f) rotationalInertia = 0.5f * mass * radius * radius;
  originalMass = mass;
  MakeModelIfMissing();
  modelTransform = &model->transform();
  if (car) skidmarks = car->skidmarks;
  if (Skidmarks* marks = skidmarks.get()) {
    if (auto* smoke = marks->GetComponentInChildren<engine::ParticleSystem>(true)) skidSmoke = smoke;
  }
  UpdateUp();
  SetTireStiffness();
}

// Searches the parents for the body and the car, but takes the drivetrain and axles from the car's
// own object. A component that isn't found leaves the earlier reference as it was, except trs,
// which becomes null without a car.
CarDynamics* Wheel::LinkToCar() {
  if (engine::Rigidbody* rb = GetComponentInParent<engine::Rigidbody>()) body = rb;
  CarDynamics* car = GetComponentInParent<CarDynamics>();
  trs = car ? &car->transform() : nullptr;
  if (car) {
    cardynamics = car;
    if (Drivetrain* d = car->GetComponent<Drivetrain>()) drivetrain = d;
    if (Axles* carAxles = car->GetComponent<Axles>()) axles = carAxles;
  }
  return car;
}

// The ray sees everything but the car itself and water.
void Wheel::GroundRayLayers() {
  uint32_t mask = engine::Layers::kAll;
  // The car and the wheel may be on different layers, so each one's bit is cleared.
  if (trs) mask &= ~engine::Layers::Bit(trs->gameObject()->layer);
  mask &= ~engine::Layers::Bit(gameObject()->layer);
  mask &= ~engine::Layers::Bit(engine::Layers::FromName("Water"));
  layerMask = static_cast<int32_t>(mask);
}

// SetUpSuspension dereferences model right after this call, so an empty child stands in when none
// was assigned.
void Wheel::MakeModelIfMissing() {
  if (model) return;
  engine::GameObject* temp = world().CreateObject("temp_model", &transform());
  temp->transform().SetLocalPosition(engine::Vec3(0.0f));
  temp->transform().SetLocalRotation(engine::Identity());
  model = temp;
  engine::Log::Warning(std::string("Rolvex: wheel model in ") + PositionName(wheelPos) +
                       " is missing. Using empty object (" + (trs ? trs->gameObject()->name : name()) + ")");
}

// The wheel's up axis turned by the camber about the wheel's own forward axis, from the wheel's
// current attitude (so the ray follows the car over ramps, banks and roll-overs).
void Wheel::UpdateUp() {
  const engine::Transform& t = transform();
  up = t.up();
  if (camber != 0.0f) up = engine::AngleAxis(-camber, t.forward()) * up;
}

// The part of the car's mass this wheel carries, from the weight split and the wheels on its axle.
// With 1200 kg, a front share of 0.6 and two wheels per axle, a front wheel gets 0.6 / 2 * 1200 =
// 360 kg and a rear one 240 kg. A share of exactly 0 or 1 is treated as an even split.
float Wheel::CalculateFractionalMass() {
  CarDynamics* car = cardynamics.get();
  engine::Rigidbody* rb = body.get();
  float share = car ? car->frontRearWeightRepartition : 0.5f;
  if (share == 0.0f || share == 1.0f) share = 0.5f;
  if (!IsFront()) share = 1.0f - share;
  int n = std::max(axleWheelsLength, 1);
  return share / static_cast<float>(n) * (rb ? rb->mass() : 0.0f);
}

// What the spring length leaves of the road distance is the loaded radius, kept between the rim
// and the free radius. With a radius of 0.32, a road distance of 0.50 and a spring length of 0.20,
// the loaded radius is 0.30 and the tyre is pressed in by 0.02. The damping term uses the
// deflection speed left by the previous step.
float Wheel::TireForce() {
  radiusLoaded = std::clamp(roadDistance - springLength, radius - sidewallHeight, radius);
  tireDeflection = std::clamp(radius - radiusLoaded, 0.0f, sidewallHeight);
  return deflectionVelocity * tireDampingRate + verticalTireStiffness * tireDeflection;
}

float Wheel::BumpStopForce(float overtravel) {
  engine::Rigidbody* rb = body.get();
  CarDynamics* car = cardynamics.get();
  float fixedScalar = car ? car->fixedTimeStepScalar : 1.0f;
  if (axlesNumber <= 0 || axleWheelsLength <= 0) return 0.0f;  // A wheel on no axle
  float mw = (rb ? rb->mass() : 0.0f) / static_cast<float>(axlesNumber * axleWheelsLength);
  // Gravity's y is negative, so k comes out positive. With mw at 300 kg, two wheels on the axle
  // and a scalar of 1, it is 32 * 300 * 9.81 * 2, about 188,000 N/m. A scalar below 0.5 softens
  // the stop.
  float k = -32.0f * mw * engine::Physics::gravity().y * std::clamp(2.0f * fixedScalar, 0.0f, 1.0f) *
            static_cast<float>(axleWheelsLength);
  float vn = cos >= 0.8f ? cos * -glm::dot(wheelVelo, groundNormal) : -glm::dot(wheelVelo, up);
  // The extra 0.01 m gives the stop some force at exactly full travel. The second term is critical
  // damping, 2 * sqrt(m * k), on the closing speed.
  return (overtravel + 0.01f) * k + fixedScalar * 2.0f * std::sqrt(std::max(mw * k, 0.0f)) * vn;
}

// Adds spring, damper and anti-roll bar, then moves the spring length on by one step when the tyre
// acts as a spring. It needs the compression, normalVelocity and tireForce of the current step.
float Wheel::SuspensionForce(float compressionIn) {
  float dt = engine::Time::fixedDeltaTime();
  CarDynamics* car = cardynamics.get();
  float invStep = car ? car->invFixedTimeStepScalar : 1.0f;
  springForce = suspensionRate * compressionIn;
  // The result overwrites the member, so SampleMotion saves this adjusted speed as the old
  // velocity in the next step.
  normalVelocity = normalVelocity - 0.05f * deltaVelocity - deflectionVelocity;
  float v = normalVelocity;
  float t = car ? car->transitionDamperVelo : 0.3f;
  float damper;
  if (v > 0.0f) {
    // Past the transition speed only the excess is scaled by the fast factor, so the curve has no
    // jump there. At v = 0.5, t = 0.3, a rate of 3000 and a factor of 0.5, the force is 900 + 0.2
    // * 1500 = 1200. Rebound mirrors this with negative forces.
    damper = v < t ? bumpRate * v : bumpRate * t + (v - t) * bumpRate * fastBumpFactor;
  } else {
    damper = v > -t ? reboundRate * v : (v + t) * reboundRate * fastReboundFactor - t * reboundRate;
  }
  // The floor at zero keeps the suspension from pulling the car towards the road.
  suspensionForce = std::max(springForce + damper + antiRollBarForce, 0.0f);
  if (pressure != 0.0f && tirePressureEnabled && !tirePuncture) {
    // The tyre is a second spring between the wheel and the road; the wheel's own mass moves
    // between the two.
    float mt = std::max(mass, 150.0f * invStep);
    deflectionVelocity += dt * (suspensionForce - tireForce) / mt;
    springLength += (deflectionVelocity - normalVelocity) * dt;
    if (springLength <= 0.0f) {
      springLength = 0.0f;
      // With the spring fully closed, the force is raised to at least the damper plus the tyre
      // force, so the tyre's load still reaches the body.
      suspensionForce += std::max(damper + tireForce - suspensionForce, 0.0f);
    }
    springLength = std::min(springLength, suspensionTravel);
    if (invStep >= 1.0f) deflectionVelocity = 0.0f;
  }
  return suspensionForce;
}

// One physics step. Friction is worked out before the ray because both the airborne and the
// grounded path need it. On the ground, contact and suspension give the normal force, RoadForce
// turns that into tyre forces and a road torque, and only then can the spin and the push on the
// body follow.
void Wheel::FixedUpdate() {
  engine::Rigidbody* rb = body.get();
  CarDynamics* car = cardynamics.get();
  if (!rb || !car || !myTransform) return;
  if (axleWheelsLength <= 0 || axlesNumber <= 0) {
    if (!warnedNoAxle_) {
      warnedNoAxle_ = true;
      engine::Log::Warning(std::string("Rolvex: wheel ") + name() + " is on no axle and does nothing (" +
                           (trs ? trs->gameObject()->name : name()) + ")");
    }
    return;
  }
  float dt = engine::Time::fixedDeltaTime();

  SampleMotion(*rb, *car);
  FrictionTorques(dt);
  engine::RaycastHit hit;
  // The ray starts at the wheel's own position and reaches to where a fully extended wheel would
  // touch, using the loaded radius of the previous step.
  onGroundDown = physics_->Raycast(pos, -up, hit, suspensionTravel + radiusLoaded, static_cast<uint32_t>(layerMask));
  if (!onGroundDown) {
    SpinInTheAir();
    return;
  }
  TouchGround(hit, dt);
  bool tireSpring = TirePressure();
  Compression(dt);
  TireSpring(tireSpring);
  SuspensionAndBumpStop(*rb);
  normalForce = suspensionForce + bumpStopForce;
  roadForce = RoadForce(normalForce, groundNormal);
  Spin(car->invFixedTimeStepScalar);
  OverturningMoment(*rb);
  PushBody(*rb);
  // At walking pace the tyres hold the car against the slope up to their static friction.
  if (glm::length(rb->velocity()) <= 2.0f) HoldOnSlope(*rb, *car);
  SlipSpeeds();
  if (skidmarks) CalcSkidmarks();
}

void Wheel::SampleMotion(const engine::Rigidbody& rb, const CarDynamics& car) {
  // Converted from m/s to km/h: 10 becomes 36. CalcForces lengthens the tyre's relaxation once
  // this passes 50.
  velo = car.velo * 3.6f;
  pos = myTransform->position();
  UpdateUp();
  modelPosition = modelTransform ? modelTransform->position() : pos;
  wheelVelo = rb.GetPointVelocity(pos);
  dampAbsRoadVelo = car.dampAbsRoadVelo;
  // Saved before TouchGround overwrites it, as the change between steps is taken from the two.
  oldNormalVelocity = normalVelocity;
}

void Wheel::FrictionTorques(float dt) {
  // Uses the normal force and loaded radius of the previous step, because this step's contact
  // isn't known yet.
  rollingResistanceTorque = normalForce * rollingFrictionCoefficient * radiusLoaded;
  totalRotationalInertia = rotationalInertia + drivetrainInertia;
  totalFrictionTorque = wheelFrictionTorque + rollingResistanceTorque + 2.0f * brakeFrictionTorque * brake +
                        2.0f * handbrakeFrictionTorque * handbrake;
  totalFrictionTorqueImpulse = totalFrictionTorque * dt;
  // The most spin that friction can remove in this step: 1000 Nm over 0.02 s on an inertia of 2
  // gives 10 rad/s.
  frictionAngularDelta = totalFrictionTorqueImpulse / totalRotationalInertia;
}

// Off the ground every contact figure rests and the wheel only spins down against its friction.
void Wheel::SpinInTheAir() {
  compression = normalForce = roadTorqueImpulse = wheelImpulse = wheelRoadVeloLat = absRoadVelo = 0.0f;
  wheelTireVelo = wheelRoadVelo = suspensionForce = roadDistance = tireDeflection = lateralTireDeflection = 0.0f;
  relaxLong = relaxLat = Fx = Fy = idealSlipRatio = idealSlipAngle = slipRatio = slipAngle = 0.0f;
  longitudinalSlip = lateralSlip = slipVelo = slipVeloSmoke = 0.0f;
  // Restores the full reach of the next ground ray.
  radiusLoaded = radius;
  springLength = suspensionTravel;
  wheelVelo = roadForce = engine::Vec3(0.0f);
  lastSkid = -1;
  rimScraping = false;
  hitDown = engine::RaycastHit{};  // Its collider may not outlive the frame
  float w = angularVelocity + lockingTorqueImpulse / totalRotationalInertia;
  angularVelocity = ApplyFriction(w, frictionAngularDelta);
}

void Wheel::TouchGround(const engine::RaycastHit& hit, float dt) {
  hitDown = hit;
  cos = glm::dot(hit.normal, up);
  groundNormal = hit.normal;
  roadDistance = hit.distance;
  // Positive while the wheel closes on the road. Up to about 8 degrees between the two axes it is
  // measured along the ground normal, beyond that along the wheel's up axis.
  normalVelocity = cos >= 0.99f ? cos * -glm::dot(wheelVelo, groundNormal) : -glm::dot(wheelVelo, up);
  deltaVelocity = normalVelocity - oldNormalVelocity;
  accel = deltaVelocity / dt;
  nextVelocity = normalVelocity + accel * dt;
}

// A flat tyre runs on the rim with a tenth of the grip; a tyre off its optimal pressure grips
// less. Returns whether the tyre acts as a spring of its own.
bool Wheel::TirePressure() {
  bool tireSpring = pressure != 0.0f && tirePressureEnabled && !tirePuncture;
  gripPressure = pressureFactor = 1.0f;
  if (tirePuncture) {
    rimScraping = true;
    radiusLoaded = radius - sidewallHeight;
    gripPressure = 0.1f;
  } else {
    rimScraping = false;
    if (tireSpring) {
      // The floor of 0.5 keeps the grip factor at 0.71 or more. At three quarters of the optimal
      // pressure it is sqrt(0.75), about 0.87, and above the optimum it stays at 1.
      pressureFactor = std::max(pressure / optimalPressure, 0.5f);
      gripPressure = std::min(std::sqrt(pressureFactor), 1.0f);
    }
  }
  // Without a tyre spring the suspension takes up the whole distance at once. With one,
  // springLength is state that SuspensionForce carries from step to step.
  if (!tireSpring) springLength = roadDistance - radiusLoaded;
  return tireSpring;
}

void Wheel::Compression(float dt) {
  compression = suspensionTravel - springLength;
  nextCompression = compression + nextVelocity * dt;
  // Taken before the clamp, which would hide it. With 0.20 of travel and a spring length of -0.03,
  // compression is 0.23 and overTravel 0.03, then compression is cut to 0.20.
  overTravel = compression - suspensionTravel;
  compression = std::clamp(compression, 0.0f, suspensionTravel);
}

void Wheel::TireSpring(bool tireSpring) {
  if (tireSpring) {
    tireForce = TireForce();
  } else {
    tireDeflection = deflectionVelocity = tireForce = 0.0f;
    // FixedUpdate doesn't compute these again, so a tyre that regains its pressure needs a call to
    // SetTireStiffness.
    lateralTireStiffness = longitudinalTireStiffness = verticalTireStiffness = 0.0f;
    radiusLoaded = radius;
  }
}

// The bump stop only catches what the spring cannot hold at full travel.
void Wheel::SuspensionAndBumpStop(engine::Rigidbody& rb) {
  suspensionForce = SuspensionForce(compression);
  bumpStopForce = 0.0f;
  // The predicted compression brings the stop in one step before full travel is reached.
  if (overTravel >= 0.0f || nextCompression >= suspensionTravel) {
    bumpStopForce = std::max(BumpStopForce(overTravel) - suspensionForce, 0.0f);
    if (std::isfinite(bumpStopForce)) rb.AddForceAtPosition(up * bumpStopForce, pos);
  }
}

// Only 15 % of this step's change of spin remains at 50 steps a second.
void Wheel::Spin(float invStep) {
  float w = angularVelocity + (lockingTorqueImpulse - roadTorqueImpulse) / totalRotationalInertia;
  w = ApplyFriction(w, frictionAngularDelta);
  oldAngularVelocity = angularVelocity;
  // The old spin must be stored first, as the damping works on the difference. From 10 to 20 rad/s
  // with invStep at 1, the wheel ends at 20 - 8.5 = 11.5.
  angularVelocity = w + (w - oldAngularVelocity) * -0.85f * std::clamp(invStep, 0.0f, 1.0f);
  if (!std::isfinite(angularVelocity)) angularVelocity = 0.0f;
}

// The tyre's sideways deflection under the lateral force rolls the body and shifts the aligning
// moment.
void Wheel::OverturningMoment(engine::Rigidbody& rb) {
  lateralTireDeflection = 0.0f;
  if (pressure != 0.0f && tirePressureEnabled && lateralTireStiffness != 0.0f) {
    lateralTireDeflection = Fy / lateralTireStiffness;
  }
  if (std::fabs(lateralTireDeflection) <= 0.0001f) {
    lateralTireDeflection = 0.0f;
    overTurningMoment = 0.0f;
  } else {
    overTurningMoment = lateralTireDeflection * -normalForce;
    engine::Vec3 torque = forwardNormal * overTurningMoment;
    if (std::isfinite(torque.x) && std::isfinite(torque.y) && std::isfinite(torque.z)) rb.AddTorque(torque);
    // CalcForces sets Mz afresh in each grounded step, so this addition doesn't build up.
    Mz += Fx * lateralTireDeflection;
  }
}

void Wheel::PushBody(engine::Rigidbody& rb) {
  // The bump stop force is left out because SuspensionAndBumpStop has already applied it; adding
  // normalForce here would count it twice.
  engine::Vec3 contact = roadForce + groundNormal * suspensionForce;
  if (std::isfinite(contact.x) && std::isfinite(contact.y) && std::isfinite(contact.z)) {
    rb.AddForceAtPosition(contact, modelPosition);
  }
}

void Wheel::HoldOnSlope(engine::Rigidbody& rb, const CarDynamics& car) {
  float m = CalculateFractionalMass();
  float W = m * glm::length(engine::Physics::gravity());
  float held = std::max(brake, handbrake);
  bool slow = glm::length(rb.velocity()) < 1.0f;
  engine::Vec3 d = rightNormal;
  // With the brake fully on, the cross product term equals rightNormal; partial braking blends in
  // the wheel's untilted right axis.
  if (slow && held > 0.0f) d = right * (1.0f - held) - glm::cross(forwardNormal, groundNormal) * held;
  float sideLimit = W * staticFrictionCoefficient * m_gripMaterial * sidewaysGripFactor;
  // The share of the weight pulling sideways down the slope, capped by static friction. On level
  // ground d has no vertical part and F is 0. If d rises by 0.1 with W at 3000 N and cos at 1, F
  // is -300 and the push is 300 N uphill.
  float F = std::clamp(cos * W * -glm::dot(d, engine::Vectors::up), -std::fabs(sideLimit), std::fabs(sideLimit));
  engine::Vec3 side = -d * F;
  if (std::isfinite(side.x) && std::isfinite(side.y) && std::isfinite(side.z)) rb.AddForceAtPosition(side, modelPosition);
  if (slow && held > 0.0f) HoldOnSlopeBraked(rb, car, W, held);
}

// Braked at a standstill the tyres also hold the car along the slope, as far as the brakes carry.
void Wheel::HoldOnSlopeBraked(engine::Rigidbody& rb, const CarDynamics& car, float W, float held) {
  float balance = car.frontRearBrakeBalance;
  float handBalance = car.frontRearHandBrakeBalance;
  if (!IsFront()) {
    balance = 1.0f - balance;
    handBalance = 1.0f - handBalance;
  }
  // A balance of 0.9 or more, or 0.1 or less, means one axle does nearly all the braking, so that
  // axle's hold is raised up to twofold. The maximum below keeps the other axle's factor at 1.
  float pb = (balance >= 0.9f || balance <= 0.1f) ? 2.0f * balance * brake : 1.0f;
  float ph = 2.0f * handBalance * handbrake;
  float k = std::max({1.0f, pb, ph});
  engine::Vec3 e = glm::cross(right, groundNormal);
  // The hold is capped by the friction found in FrictionTorques, so it shrinks as the brakes are
  // released.
  float limit = std::fabs(totalFrictionTorque);
  float Fb = std::clamp(W * glm::dot(e, engine::Vectors::up) * m_gripMaterial * forwardGripFactor * k, -limit, limit);
  engine::Vec3 hold = e * Fb * held;
  if (std::isfinite(hold.x) && std::isfinite(hold.y) && std::isfinite(hold.z)) {
    rb.AddForceAtPosition(hold, modelPosition);
  }
}

void Wheel::SlipSpeeds() {
  lateralSlipVelo = wheelRoadVeloLat;
  float longitudinal = wheelTireVelo - wheelRoadVelo;
  longitunalSlipVelo = std::fabs(longitudinal);
  slipVelo = std::sqrt(longitudinal * longitudinal + wheelRoadVeloLat * wheelRoadVeloLat);
  // Sideways slip hardly counts here: 9 m/s of it alone gives a slipVelo of 9 but only about 0.09
  // for smoke, so smoke comes mainly from spinning or locked wheels.
  slipVeloSmoke = std::sqrt(longitudinal * longitudinal + 0.001f * std::fabs(wheelRoadVeloLat));
}

// Runs per frame and shows the slip, compression and spin left by the latest physics step.
void Wheel::Update() {
  if (skidSmoke) CalcSkidSmoke();
  CalcWheelMovement();
}

void Wheel::CalcWheelMovement() {
  if (!modelTransform) return;
  rotation += angularVelocity * engine::Time::deltaTime();
  // A non-finite angle would otherwise persist, since each frame adds to the last.
  if (!std::isfinite(rotation)) rotation = 0.0f;
  // The model sits at the wheel's origin at full compression and hangs a full travel below it when
  // extended: 0.05 of 0.20 compressed gives -0.15.
  modelTransform->SetLocalPosition(engine::Vec3(0.0f, localScale * (compression - suspensionTravel), 0.0f));
  // The right-hand rotation applies first, so the wheel rolls about its own axle and is then
  // steered.
  modelTransform->SetLocalRotation(SteerRotation(maxSteeringAngle * steering) *
                                   engine::AngleAxis(rotation * engine::Rad2Deg, engine::Vectors::right));
}

}  // namespace game
