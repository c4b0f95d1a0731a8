// The tyre: magic formulas, combined slip, ideal-slip tables, stiffness, surfaces and tyre types.
// Expected values were worked out by hand (in double precision) from the formulas.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/wheel/IdealSlipTables.h"
#include "game/vehicle/wheel/TireParameters.h"
#include "game/vehicle/wheel/Wheel.h"

using game::CarDynamics;
using game::PseudoAtan;
using game::Wheel;

namespace {

struct TireModel : ::testing::Test {
  engine::World world;
  engine::GameObject* car = world.CreateObject("Car");
  CarDynamics* dynamics = car->AddComponent<CarDynamics>();
  Wheel* wheel = MakeWheel();

  Wheel* MakeWheel() {
    engine::GameObject* object = world.CreateObject("WheelFL", &car->transform());
    Wheel* w = object->AddComponent<Wheel>();
    w->cardynamics = dynamics;
    w->myTransform = &object->transform();
    return w;
  }
};

void ExpectNear(float actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-3 + 1e-3) << what;
}

}  // namespace

TEST_F(TireModel, PseudoAtanMatchesItsFormulaAndIsOdd) {
  EXPECT_EQ(PseudoAtan(0.0f), 0.0f);
  EXPECT_NEAR(PseudoAtan(1.0f), 0.7724f, 5e-5f);
  EXPECT_NEAR(PseudoAtan(0.5f), 0.4601f, 5e-5f);
  for (float x : {0.1f, 0.5f, 1.0f, 3.0f, 40.0f}) EXPECT_EQ(PseudoAtan(-x), -PseudoAtan(x)) << x;
}

// Competition front tyre at unit grip.
TEST_F(TireModel, MagicFormulasAtGivenLoadsAndSlips) {
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  wheel->m_gripMaterial = 1.0f;
  wheel->absRoadVelo = 1.0f;  // Full camber thrust

  struct Case { float load, slip; double expected; };
  const Case longitudinal[] = {
      {2, 0.05f, 2971.8078}, {4, 0.1f, 7448.8839}, {4, -0.1f, -7448.8839}, {8, 0.3f, 14325.7823}, {4, 0, 0}};
  for (const Case& c : longitudinal) {
    ExpectNear(wheel->CalcLongitudinalForce(c.load, c.slip), c.expected, "longitudinal");
  }
  EXPECT_NEAR(wheel->maxFy, -10 * 16 + 1950 * 4, 1e-3) << "the longitudinal peak term is kept in maxFy";

  struct LatCase { float load, angle, inclination; double expected; };
  const LatCase lateral[] = {{2, 3, 0, 2448.2066},   {4, 5, 0, 5905.8015}, {4, -5, 0, -5872.5215},
                             {8, 10, 0, 12813.8504}, {4, 5, 5, 5935.8839}};
  for (const LatCase& c : lateral) {
    ExpectNear(wheel->CalcLateralForce(c.load, c.angle, c.inclination), c.expected, "lateral");
  }
  EXPECT_NEAR(wheel->maxFx, 1600 * 4, 1e-3) << "the lateral peak term is kept in maxFx";

  const LatCase aligning[] = {{4, 5, 0, -50.4852}, {4, -2, 3, 67.5054}};
  for (const LatCase& c : aligning) {
    ExpectNear(wheel->CalcAligningForce(c.load, c.angle, c.inclination), c.expected, "aligning");
  }
}

TEST_F(TireModel, CamberThrustFadesOutBelowOneCentimetrePerSecond) {
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  wheel->m_gripMaterial = 1.0f;
  const struct { float groundSpeed; double expected; } cases[] = {
      {0.0f, 5765.8839}, {0.005f, 5850.8839}, {0.01f, 5935.8839}, {3.0f, 5935.8839}};
  for (const auto& c : cases) {
    wheel->absRoadVelo = c.groundSpeed;
    ExpectNear(wheel->CalcLateralForce(4, 5, 5), c.expected, "camber thrust");
  }
}

TEST_F(TireModel, IdealSlipTablesHoldThePeakOfEachLoad) {
  wheel->m_gripMaterial = 0.0f;  // Not yet on any surface: the tables are still built at unit grip
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  ASSERT_EQ(wheel->slipRatio_hat.size(), 20u);
  ASSERT_EQ(wheel->slipAngle_hat.size(), 20u);
  EXPECT_EQ(wheel->m_gripMaterial, 0.0f) << "the grip is restored after the build";
  // Entry i holds load (i + 1) x 0.5 kN.
  const struct { int entry; float ratio, angle; } cases[] = {{0, 0.13f, 19.3f}, {7, 0.14f, 8.9f}, {19, 0.18f, 11.7f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(wheel->slipRatio_hat[c.entry], c.ratio, 1e-4f) << c.entry;
    EXPECT_NEAR(wheel->slipAngle_hat[c.entry], c.angle, 1e-3f) << c.entry;
  }
  // Lookup: below 0.5 kN the first entry, at or above 10 kN the last, between them a blend.
  const struct { float load, ratio; } lookups[] = {
      {0.2f, wheel->slipRatio_hat[0]},
      {12.0f, wheel->slipRatio_hat[19]},
      {4.0f, wheel->slipRatio_hat[7]},
      {4.25f, 0.5f * (wheel->slipRatio_hat[7] + wheel->slipRatio_hat[8])},
  };
  for (const auto& l : lookups) {
    wheel->LookupIdealSlipRatioIdealSlipAngle(l.load);
    EXPECT_NEAR(wheel->idealSlipRatio, l.ratio, 1e-6f) << l.load;
  }
}

// A surface or axle without grip has no positive force anywhere: its table entries stay 0, and a
// zero ideal slip reads as no slip instead of a division by zero.
TEST_F(TireModel, ZeroIdealSlipCountsAsNoSlip) {
  wheel->forwardGripFactor = 0.0f;
  wheel->sidewaysGripFactor = 0.0f;
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  EXPECT_EQ(wheel->slipRatio_hat[7], 0.0f);
  wheel->angularVelocity = 30.0f;
  wheel->radiusLoaded = 0.34f;
  wheel->wheelRoadVeloLat = 4.0f;
  for (int step = 0; step < 10; ++step) {
    engine::Vec2 f = wheel->CalcForces(4000.0f);
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
  }
  EXPECT_EQ(wheel->longitudinalSlip, 0.0f);
  EXPECT_EQ(wheel->lateralSlip, 0.0f);
  EXPECT_NE(wheel->slipRatio, 0.0f) << "the slip state itself still moves";
}

TEST_F(TireModel, CombinedSlipAndOverload) {
  // Without the tyre's own spring the relaxation length is its floor.
  wheel->tirePressureEnabled = false;
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  // One step from rest with the tread faster than the ground: the slip relaxes over B_.
  wheel->radiusLoaded = 0.34f;
  wheel->angularVelocity = 10.0f / 0.34f;  // 10 m/s tread
  wheel->wheelRoadVelo = 8.0f;
  wheel->dampAbsRoadVelo = 8.0f;
  engine::Vec2 f = wheel->CalcForces(4000.0f);
  EXPECT_FLOAT_EQ(wheel->B_, 0.35f) << "relaxation floor at walking speed";
  EXPECT_NEAR(wheel->differentialSlipRatio, (2.0f / 0.35f) * 0.02f, 1e-5f);
  EXPECT_NEAR(wheel->longitudinalSlip, wheel->slipRatio / wheel->idealSlipRatio, 1e-6f);
  // Pure longitudinal slip: rho = |longitudinalSlip|, so Fx is the formula at the scaled slip.
  wheel->m_gripMaterial = 1.0f;
  float expected = wheel->CalcLongitudinalForce(4.0f, wheel->slipRatio);
  EXPECT_NEAR(f.x, expected, std::fabs(expected) * 1e-4f);
  EXPECT_GT(f.x, 0.0f);

  // Loads above 20 kN: evaluated at 20 kN with the grip multiplied (at most twice).
  const struct { float load, grip; } overloads[] = {{15000, 1}, {30000, 1.5f}, {45000, 2}};
  for (const auto& o : overloads) {
    wheel->CalcForces(o.load);
    EXPECT_FLOAT_EQ(wheel->m_gripMaterial, o.grip) << o.load;
  }
}

TEST_F(TireModel, AligningMomentOnlyWithForceFeedbackOnASteeredWheel) {
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  wheel->wheelRoadVeloLat = 3.0f;
  const struct { bool feedback; float steer; bool expectMoment; } cases[] = {
      {false, 33, false}, {true, 0, false}, {true, 33, true}};
  for (const auto& c : cases) {
    dynamics->enableForceFeedback = c.feedback;
    wheel->maxSteeringAngle = c.steer;
    wheel->maxMz = 0.0f;
    wheel->CalcForces(4000.0f);
    EXPECT_EQ(wheel->Mz != 0.0f, c.expectMoment) << c.feedback << " " << c.steer;
    EXPECT_EQ(wheel->maxMz != 0.0f, c.expectMoment) << "the aligning formula is not even evaluated";
  }
}

TEST_F(TireModel, TireStiffnessFromSizeAndPressure) {
  const struct { float radius, rim, pressure, rimAfter, vertical, lateral; } cases[] = {
      // Defaults: the rim is 73.5 % of the radius.
      {0.34f, 0.0f, 200, 0.2499f, 0.2f / 0.735f * 0.25f * 200000.0f / 0.0901f, 200.0f / 0.000901f},
      // A rim as large as the wheel takes the same rule instead of dividing by zero.
      {0.34f, 0.34f, 200, 0.2499f, 0.2f / 0.735f * 0.25f * 200000.0f / 0.0901f, 200.0f / 0.000901f},
      {0.34f, 0.30f, 400, 0.30f, (0.34f / 0.3f) * 0.25f * 0.2f * 400000.0f / 0.04f, 1e6f},
      {0.34f, 0.30f, 0, 0.30f, 0, 0},
      // A soft tyre's lateral stiffness has a floor of 20000 N/m.
      {0.34f, 0.30f, 5, 0.30f, (0.34f / 0.3f) * 0.25f * 0.2f * 5000.0f / 0.04f, 20000},
  };
  for (const auto& c : cases) {
    wheel->radius = c.radius;
    wheel->rimRadius = c.rim;
    wheel->pressure = c.pressure;
    wheel->SetTireStiffness();
    EXPECT_NEAR(wheel->rimRadius, c.rimAfter, 1e-4f);
    EXPECT_NEAR(wheel->verticalTireStiffness, c.vertical, c.vertical * 1e-3f + 1e-3f);
    EXPECT_NEAR(wheel->lateralTireStiffness, c.lateral, c.lateral * 1e-3f);
    EXPECT_FLOAT_EQ(wheel->longitudinalTireStiffness, 4 * wheel->lateralTireStiffness);
    EXPECT_TRUE(std::isfinite(wheel->criticalDamping));
  }
}

TEST_F(TireModel, LoadingTyreTypes) {
  using T = CarDynamics::Tires;
  namespace tp = game::TireParameters;
  std::vector<float> ownC(wheel->c);
  CarDynamics::LoadTiresData(*wheel, T::sport_rear);
  EXPECT_EQ(wheel->a, std::vector<float>(std::begin(tp::aSport), std::end(tp::aSport)));
  EXPECT_EQ(wheel->b.size(), 11u) << "as many entries as the wheel holds";
  EXPECT_EQ(wheel->b, std::vector<float>(tp::bSport, tp::bSport + 11));
  EXPECT_EQ(wheel->c, ownC) << "a family without an aligning table leaves the wheel's";

  CarDynamics::LoadTiresData(*wheel, T::competition_rear);
  EXPECT_EQ(wheel->c, std::vector<float>(std::begin(tp::cCompetitionRear), std::end(tp::cCompetitionRear)));

  std::vector<float> a(wheel->a), b(wheel->b);
  wheel->slipRatio_hat.clear();
  CarDynamics::LoadTiresData(*wheel, static_cast<T>(99));
  EXPECT_EQ(wheel->a, a);
  EXPECT_EQ(wheel->b, b);
  EXPECT_EQ(wheel->slipRatio_hat.size(), 20u) << "the tables are rebuilt in every case";

  T parsed = T::competition_front;
  EXPECT_TRUE(CarDynamics::TiresFromName("truck_rear", parsed));
  EXPECT_EQ(parsed, T::truck_rear);
  EXPECT_FALSE(CarDynamics::TiresFromName("slicks", parsed));
  EXPECT_EQ(parsed, T::truck_rear);
}

TEST_F(TireModel, RoadForceSurfaceSteeringAndDrivetrainImpulse) {
  CarDynamics::LoadTiresData(*wheel, CarDynamics::Tires::competition_front);
  auto asphalt = engine::PhysicsMaterial::Make("Asphalt");
  auto grass = engine::PhysicsMaterial::Make("Grass");
  dynamics->physicMaterials = {{asphalt, 1.0f, 0.018f, 1.0f, true, true, false, game::SurfaceType::track},
                               {grass, 0.6f, 0.05f, 0.8f, true, false, false, game::SurfaceType::grass}};
  // Ground colliders: grass, a material the car does not know, and none.
  auto ground = [this](std::shared_ptr<engine::PhysicsMaterial> material) {
    auto* collider = world.CreateObject("Ground")->AddComponent<engine::BoxCollider>();
    collider->SetSharedMaterial(std::move(material));
    return collider;
  };
  engine::Collider* onGrass = ground(grass);
  engine::Collider* onIce = ground(engine::PhysicsMaterial::Make("Ice"));
  engine::Collider* bare = ground(nullptr);
  engine::Vec3 up = engine::Vectors::up;

  // Sliding to the right: the lateral force pushes left, the wheel's right axis is world x.
  wheel->wheelVelo = {2.0f, 0.0f, 10.0f};
  wheel->angularVelocity = 10.0f / 0.34f;
  wheel->radiusLoaded = 0.34f;
  wheel->dampAbsRoadVelo = 8.0f;
  wheel->hitDown.collider = onGrass;
  engine::Vec3 f{0.0f};
  for (int step = 0; step < 5; ++step) f = wheel->RoadForce(4000.0f, up);
  EXPECT_LT(f.x, 0.0f);
  EXPECT_FLOAT_EQ(wheel->wheelRoadVelo, 10.0f);
  EXPECT_FLOAT_EQ(wheel->wheelRoadVeloLat, 2.0f);
  EXPECT_EQ(wheel->gripMaterial, 0.6f);
  EXPECT_EQ(wheel->surfaceType, game::SurfaceType::grass);

  // A material not in the list uses the first entry; a hit without one keeps the last values.
  wheel->hitDown.collider = onIce;
  wheel->RoadForce(4000.0f, up);
  EXPECT_EQ(wheel->i, 0);
  EXPECT_EQ(wheel->gripMaterial, 1.0f);
  wheel->gripMaterial = 0.7f;
  wheel->hitDown.collider = bare;
  wheel->RoadForce(4000.0f, up);
  EXPECT_EQ(wheel->gripMaterial, 0.7f);

  // Full right lock turns the right axis by 33 degrees about up.
  wheel->steering = 1.0f;
  wheel->RoadForce(4000.0f, up);
  EXPECT_NEAR(wheel->right.x, std::cos(33.0f * engine::Deg2Rad), 1e-5f);
  EXPECT_NEAR(wheel->right.z, -std::sin(33.0f * engine::Deg2Rad), 1e-5f);
  EXPECT_NEAR(wheel->forwardNormal.x, std::sin(33.0f * engine::Deg2Rad), 1e-5f);

  // No drivetrain (or an open clutch): no impulse for the engine.
  EXPECT_EQ(wheel->wheelImpulse, 0.0f);
  EXPECT_NEAR(wheel->roadTorqueImpulse, wheel->Fx * 0.34f * 0.02f, 1e-4f);
}

namespace {

// What a tyre-type load leaves in a wheel.
struct LoadedTyre {
  std::vector<float> ratio, angle;
  float relaxLong, relaxLat, maxFx, maxFy;
  bool operator==(const LoadedTyre&) const = default;
};

struct TyreCase {
  const char* name;
  CarDynamics::Tires tires;
  float pressure, forwardGrip, sidewaysGrip;
  float before;  // What the wheel's tables held before the load
};

// A wheel of the case loads its tyre in `world` (made current).
LoadedTyre LoadIn(engine::World& world, const TyreCase& c) {
  world.MakeCurrent();
  engine::GameObject* car = world.CreateObject("Car");
  auto* dynamics = car->AddComponent<CarDynamics>();
  engine::GameObject* object = world.CreateObject("Wheel", &car->transform());
  auto* w = object->AddComponent<Wheel>();
  w->cardynamics = dynamics;
  w->myTransform = &object->transform();
  w->pressure = c.pressure;
  w->SetTireStiffness();
  w->forwardGripFactor = c.forwardGrip;
  w->sidewaysGripFactor = c.sidewaysGrip;
  w->slipRatio_hat.assign(20, c.before);
  w->slipAngle_hat.assign(20, c.before);
  CarDynamics::LoadTiresData(*w, c.tires);
  return {w->slipRatio_hat, w->slipAngle_hat, w->relaxLong, w->relaxLat, w->maxFx, w->maxFy};
}

}  // namespace

// A wheel that finds its tyre's tables already searched in its world ends up exactly as one that
// searched them itself: the tables, and the peak terms and relaxation lengths of its own
// stiffness that the search leaves behind. Entries without a positive force keep the wheel's own.
TEST(IdealSlipSharing, ASharedSearchLeavesTheWheelAsItsOwnWould) {
  using T = CarDynamics::Tires;
  const TyreCase cases[] = {
      {"competition front", T::competition_front, 180.0f, 1.0f, 1.0f, 0.0f},
      {"sport rear", T::sport_rear, 240.0f, 1.0f, 1.0f, 0.0f},
      {"truck front, lower grip", T::truck_front, 200.0f, 0.7f, 0.8f, 0.0f},
      {"no grip: no entry found", T::competition_rear, 200.0f, 0.0f, 0.0f, 7.0f},
  };
  for (const TyreCase& c : cases) {
    engine::World alone;
    LoadedTyre own = LoadIn(alone, c);
    EXPECT_EQ(game::IdealSlipTables::Count(), 1u) << c.name;

    engine::World shared;
    TyreCase first = c;
    first.pressure = 300.0f;  // Another stiffness, the same tyre and grip
    first.before = -3.0f;
    LoadIn(shared, first);
    LoadedTyre second = LoadIn(shared, c);
    EXPECT_EQ(game::IdealSlipTables::Count(), 1u) << c.name << ": one search for both wheels";
    EXPECT_EQ(second, own) << c.name;
    if (c.before != 0.0f) {
      EXPECT_EQ(second.ratio[0], c.before) << c.name;
    }
  }
}

TEST(IdealSlipSharing, AnotherTyreOrGripSearchesAgainAndANewWorldStartsEmpty) {
  using T = CarDynamics::Tires;
  engine::World world;
  LoadIn(world, {"a", T::competition_front, 200.0f, 1.0f, 1.0f, 0.0f});
  LoadIn(world, {"b", T::competition_front, 200.0f, 1.0f, 1.0f, 0.0f});
  EXPECT_EQ(game::IdealSlipTables::Count(), 1u);
  LoadIn(world, {"c", T::competition_rear, 200.0f, 1.0f, 1.0f, 0.0f});
  LoadIn(world, {"d", T::competition_front, 200.0f, 0.9f, 1.0f, 0.0f});
  EXPECT_EQ(game::IdealSlipTables::Count(), 3u);
  engine::World next;
  next.MakeCurrent();
  EXPECT_EQ(game::IdealSlipTables::Count(), 0u);
}
