// The car's sounds on OpenAL Soft's loopback device: a fake car (its parts switched off, so the
// test sets the engine speed, the throttle, the wheels' slides and the contacts) with the
// placeholder car's clips, read back as the voices that sound.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Preferences.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/control/MouseCarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/sound/CarSoundSet.h"
#include "game/vehicle/sound/SoundController.h"
#include "game/vehicle/wheel/Wheel.h"
#include "support/Fixtures.h"

using engine::Vec3;
using game::SoundController;

namespace {

// Leaves the values it is given untouched, so that no input gets in the way of the brake a test
// sets by hand.
class StillController : public game::CarController {
 public:
  void GetInput(float&, float&, float&, float&, float&, int&) override {}
};

struct FakeCarOptions {
  int effectsLevel = 10;          // 0..10
  Vec3 position{0.0f};
  // If false, the pointer stays null and SetEngine must not be called, as it writes through it.
  bool drivetrain = true;
  // If false, the four wheel pointers stay null and the axles are left without wheels.
  bool wheels = true;
};

// A car whose parts do nothing by themselves: the drivetrain, the controller and the wheels are
// switched off, only the sound controller runs.
class FakeCar {
 public:
  explicit FakeCar(FakeCarOptions o = {}) {
    // Copied so that the function below can keep the number by value; it is called after the
    // constructor's argument is gone.
    int level = o.effectsLevel;
    world.MakeCurrent();
    game::VehicleServicesWiring::Headless([level](std::string_view key, int32_t fallback) {
      return key == "GAME_SETTINGS_EFFECTS_VOLUME" ? level : fallback;
    });
    // Reads the member at each call, so a test can change playerSpeed between steps. It holds this
    // object's address, which is why the destructor resets the services.
    game::VehicleServices::Get().playerCarForwardSpeed = [this] { return playerSpeed; };
    game::CarLayers::NameLayers();
    // Layer names outlive a single car, so these two are given only if no earlier one has named
    // them.
    if (engine::Layers::FromName("IgnoreCollisions") < 0) engine::Layers::SetName(10, "IgnoreCollisions");
    if (engine::Layers::FromName("ClippingPoint") < 0) engine::Layers::SetName(9, "ClippingPoint");
    // Everything up to EndBuild is put together before the components start. The sound controller
    // makes its sources from the clips, the wheels and the engine marker, so these have to be in
    // place by then.
    world.BeginBuild();
    root = world.CreateObject("FakeCar");
    root->transform().SetPosition(o.position);
    axles = root->AddComponent<game::Axles>();
    if (o.wheels) {
      const Vec3 at[4] = {{-0.7f, -0.1f, 1.4f}, {0.7f, -0.1f, 1.4f}, {-0.7f, -0.1f, -1.4f}, {0.7f, -0.1f, -1.4f}};
      for (int k = 0; k < 4; ++k) {
        engine::GameObject* w = world.CreateObject("wheel", &root->transform());
        w->transform().SetLocalPosition(at[k]);
        wheels[k] = w->AddComponent<game::Wheel>();
        // The index gives the position: 0 front left, 1 front right, 2 rear left, 3 rear right.
        // The tests pick wheels and skid sources by the same numbers.
        wheels[k]->wheelPos = static_cast<game::WheelPos>(k);
        wheels[k]->SetEnabled(false);
      }
      axles->frontAxle.leftWheel = wheels[0];
      axles->frontAxle.rightWheel = wheels[1];
      axles->rearAxle.leftWheel = wheels[2];
      axles->rearAxle.rightWheel = wheels[3];
    }
    if (o.drivetrain) {
      drivetrain = root->AddComponent<game::Drivetrain>();
      drivetrain->SetEnabled(false);
      // The red line the tests reckon with: 3000 rpm is half of it.
      drivetrain->maxRPM = 6000.0f;
      // Neutral, so the whine is silent until a test chooses a gear.
      drivetrain->ratio = 0.0f;
      drivetrain->lastGearRatio = 0.71f * 6.09f;
    }
    controller = root->AddComponent<StillController>();
    controller->SetEnabled(false);
    engineMarker = world.CreateObject("EnginePosition", &root->transform());
    engineMarker->transform().SetLocalPosition({0.0f, 0.2f, 1.3f});
    // A collider of the car's own wheel, for contacts that start there.
    wheelCollider = world.CreateObject("WheelCollider", &root->transform());
    wheelCollider->layer = game::CarLayers::kWheel;
    wheelCollider->AddComponent<engine::BoxCollider>();
    bodyCollider = root->AddComponent<engine::BoxCollider>();
    sound = root->AddComponent<SoundController>();
    game::CarSoundSets::Apply(*sound, "Rolvex");
    sound->enginePosition = engineMarker;
    world.EndBuild();
    audio = &world.GetOrCreateSystem<engine::AudioSystem>();
  }
  // Runs before the members are destroyed, so the services let go of the function that reads
  // playerSpeed while it still exists.
  ~FakeCar() { game::VehicleServices::Reset(); }

  // One frame with one physics step; the voices as they sound after it.
  void Step() {
    do {
      world.Tick(testsupport::kFrame);
    } while (world.time().fixedStepsThisFrame == 0);
  }

  // One source can sound as its own voice and as several one-shots at once, so the flag tells
  // which kind is wanted. The first match is returned, or nothing if the source has no such voice.
  std::optional<engine::VoiceInfo> Voice(const engine::AudioSource* source, bool oneShot = false) const {
    for (const engine::VoiceInfo& v : audio->PlayingVoices()) {
      if (v.source == source && v.oneShot == oneShot) return v;
    }
    return std::nullopt;
  }
  // Gives 0 both for a voice at volume 0 and for no voice at all. Tests that must tell the two
  // apart ask Voice instead.
  float Gain(const engine::Ref<engine::AudioSource>& source) const {
    auto v = Voice(source.get());
    return v ? v->gain : 0.0f;
  }
  int OneShots(const engine::AudioSource* source) const {
    int n = 0;
    for (const engine::VoiceInfo& v : audio->PlayingVoices()) n += v.source == source && v.oneShot;
    return n;
  }

  void SetEngine(float rpm, float throttle) {
    drivetrain->rpm = rpm;
    drivetrain->throttle = throttle;
  }

  // A contact with the car's body: the other object on `layer`, the relative velocity `v`, the
  // contact normal `n`; `own` is the car's collider it starts at.
  engine::Collision Contact(const Vec3& v, const Vec3& n, int layer = 0, engine::Collider* own = nullptr) {
    // The wall has no collider and never touches the car: the test passes the returned contact to
    // the sound controller itself. Each call makes a new wall.
    other = world.CreateObject("Wall");
    other->layer = layer;
    engine::Collision c;
    c.gameObject = other;
    c.relativeVelocity = v;
    engine::ContactPoint p;
    p.normal = n;
    p.thisCollider = own ? own : bodyCollider;
    c.contacts.push_back(p);
    return c;
  }

  engine::World world;
  engine::AudioSystem* audio = nullptr;
  engine::GameObject* root = nullptr;
  engine::GameObject* engineMarker = nullptr;
  engine::GameObject* wheelCollider = nullptr;
  engine::GameObject* other = nullptr;
  engine::BoxCollider* bodyCollider = nullptr;
  game::Axles* axles = nullptr;
  game::Wheel* wheels[4] = {};
  game::Drivetrain* drivetrain = nullptr;
  StillController* controller = nullptr;
  SoundController* sound = nullptr;
  float playerSpeed = 20.0f;
};

}  // namespace

// Twelve is the count for a car with four wheels; each wheel adds a skid source, placed where the
// wheel is and in the order of the wheels.
TEST(SoundControllerTest, EverySoundHasItsOwnCarAudioChild) {
  FakeCar car;
  int children = 0;
  for (engine::Transform* t : car.root->transform().children()) {
    // The wheels, the engine marker and the wheel collider are children too and are passed over.
    if (t->gameObject()->name != "audio") continue;
    ++children;
    EXPECT_EQ(t->gameObject()->tag, "CarAudio");
    EXPECT_EQ(t->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
  }
  // Two engine loops, whine, brake, four skids, two crashes, scrape, shift.
  EXPECT_EQ(children, 12);
  ASSERT_EQ(car.sound->skidSource.size(), 4u);
  EXPECT_EQ(car.sound->skidSource[3]->transform().localPosition(), Vec3(0.7f, -0.1f, -1.4f));
  // Only the engine loops are placed, heard from 350 m out to 500 m.
  EXPECT_TRUE(car.sound->engineThrottleSource->spatial);
  EXPECT_EQ(car.sound->engineNoThrottleSource->minDistance, 350.0f);
  EXPECT_EQ(car.sound->engineNoThrottleSource->maxDistance, 500.0f);
  EXPECT_FALSE(car.sound->skidSource[0]->spatial);
  // The loops play from the start at volume 0; the one-shots wait.
  car.Step();
  for (const auto& s : {car.sound->engineThrottleSource, car.sound->transmissionSource, car.sound->skidSource[0]}) {
    // A loop at volume 0 still has a voice. That is what sets it apart from the one-shots below,
    // which have none until they are triggered.
    auto v = car.Voice(s.get());
    ASSERT_TRUE(v) << s->clip->name();
    EXPECT_TRUE(v->looping);
  }
  EXPECT_FALSE(car.Voice(car.sound->crashHiSpeedSource.get()));
  EXPECT_FALSE(car.Voice(car.sound->shiftTriggerSource.get()));
}

// The rows fit three formulas, with f the share of the red line and t the throttle: the on loop is
// 0.35 f (t + 0.2), the off loop 0.35 f (1 - t), the pitch 0.5 + f. At 3000 rpm and full throttle
// this gives 0.35 x 0.5 x 1.2 = 0.21, silence and 1.
TEST(SoundControllerTest, EngineLoopsBlendAndPitchByEngineSpeedAndThrottle) {
  struct Case {
    float rpm, throttle;
    float on, off, pitch;
  };
  const Case cases[] = {
      {3000.0f, 1.0f, 0.21f, 0.0f, 1.0f},     // Half the red line, full throttle
      {0.0f, 0.0f, 0.0f, 0.0f, 0.5f},         // Idle pitch
      {6000.0f, 0.0f, 0.07f, 0.35f, 1.5f},    // At the limiter off throttle: 20 % of the on loop
      {1500.0f, 0.5f, 0.25f * 0.35f * 0.7f, 0.25f * 0.5f * 0.35f, 0.75f},
  };
  FakeCar car;
  // One car serves all rows, so each step must work out gain and pitch afresh from the engine
  // values, with nothing carried over from the row before.
  for (const Case& c : cases) {
    car.SetEngine(c.rpm, c.throttle);
    car.Step();
    auto on = car.Voice(car.sound->engineThrottleSource.get());
    auto off = car.Voice(car.sound->engineNoThrottleSource.get());
    ASSERT_TRUE(on && off);
    EXPECT_NEAR(on->gain, c.on, 1e-5f) << c.rpm << " rpm, throttle " << c.throttle;
    EXPECT_NEAR(off->gain, c.off, 1e-5f) << c.rpm << " rpm, throttle " << c.throttle;
    EXPECT_NEAR(on->pitch, c.pitch, 1e-5f);
    EXPECT_NEAR(off->pitch, c.pitch, 1e-5f);
  }
}

// Each block takes away one thing a sound divides by or reads, and sets the rest so that the sound
// would otherwise be heard.
TEST(SoundControllerTest, CarsThatCannotFeedASoundKeepItSilent) {
  // No red line: no engine sound, and an idle pitch rather than no number.
  {
    FakeCar car;
    car.drivetrain->maxRPM = 0.0f;
    car.SetEngine(3000.0f, 1.0f);
    car.Step();
    EXPECT_EQ(car.Gain(car.sound->engineThrottleSource), 0.0f);
    EXPECT_EQ(car.Gain(car.sound->engineNoThrottleSource), 0.0f);
    // The idle pitch shows that the share of the red line counts as 0 when the red line itself is
    // 0; dividing would give an infinite pitch.
    EXPECT_EQ(car.Voice(car.sound->engineThrottleSource.get())->pitch, 0.5f);
  }
  // No top gear ratio: no whine.
  {
    FakeCar car;
    car.drivetrain->lastGearRatio = 0.0f;
    car.drivetrain->ratio = 2.66f * 6.09f;
    // Clutch closed, a gear in and the car moving: the missing top ratio is then the one reason
    // left for silence.
    car.drivetrain->clutch->SetClutchPosition(1.0f);
    car.drivetrain->differentialSpeed = 50.0f;
    car.SetEngine(3000.0f, 1.0f);
    car.Step();
    EXPECT_EQ(car.Gain(car.sound->transmissionSource), 0.0f);
    EXPECT_TRUE(std::isfinite(car.sound->transmissionSource->pitch()));
  }
  // No drivetrain and no wheels: every loop stays at 0, and a crash with no relative motion is
  // silent too.
  {
    FakeCar car({.drivetrain = false, .wheels = false});
    // The pedal is fully down, so the brake noise stays silent for want of wheel speed and not for
    // want of braking.
    car.controller->brake = 1.0f;
    car.Step();
    EXPECT_TRUE(car.sound->skidSource.empty());
    // The average over no wheels must be 0, not 0 divided by 0.
    EXPECT_EQ(car.sound->AverageWheelVelo(), 0.0f);
    for (const auto& s : {car.sound->engineThrottleSource, car.sound->engineNoThrottleSource,
                          car.sound->transmissionSource, car.sound->brakeNoiseSource}) {
      EXPECT_EQ(car.Gain(s), 0.0f) << s->clip->name();
    }
    // A velocity of zero has no direction, so normalising it would give no number. The volumes
    // must come out as exactly 0.
    car.sound->OnCollisionEnter(car.Contact(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f)));
    car.Step();
    EXPECT_EQ(car.sound->volumeFactor, 0.0f);
    EXPECT_EQ(car.Gain(car.sound->crashLowSpeedSource), 0.0f);
    EXPECT_EQ(car.Gain(car.sound->scrapeNoiseSource), 0.0f);
  }
}

// Both pitch and volume go by the ratio's size against the top gear's. At 40 the top gear gives
// pitch 0.4 and volume 0.5. Twice the ratio doubles the pitch to 0.8 and halves the volume, and
// the shut throttle takes off another quarter: 0.5 x 0.75 / 2 = 0.1875.
TEST(SoundControllerTest, WhineFollowsGearAndRoadSpeedAndIsSilentInNeutral) {
  FakeCar car;
  game::Drivetrain& d = *car.drivetrain;
  const float last = 0.71f * 6.09f;
  d.clutch->SetClutchPosition(1.0f);
  d.differentialSpeed = 40.0f;
  struct Case {
    float ratio, throttle, volume, pitch;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, -1.0f},                                   // Neutral
      {last, 1.0f, 0.5f, 0.4f},                                    // Top gear
      {2.0f * last, 0.0f, 0.5f * 0.75f / 2.0f, 0.8f},              // Twice the top ratio, throttle shut
      {-2.66f * 6.09f, 1.0f, 0.3f * last / (2.66f * 6.09f), 0.4f * 2.66f * 6.09f / last},  // Reverse
  };
  // Set apart from the forward volume of 0.5, so the reverse row fails if the wrong one of the two
  // is used.
  car.sound->transmissionVolumeReverse = 0.3f;
  for (const Case& c : cases) {
    d.ratio = c.ratio;
    d.throttle = c.throttle;
    car.Step();
    auto v = car.Voice(car.sound->transmissionSource.get());
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->gain, c.volume, 1e-5f) << "ratio " << c.ratio;
    // Neutral carries -1 as its pitch, which means that the pitch is not checked there.
    if (c.pitch > 0.0f) {
      EXPECT_NEAR(v->pitch, c.pitch, 1e-4f) << "ratio " << c.ratio;
    }
  }
  // An open clutch is as silent as neutral.
  d.ratio = last;
  d.clutch->SetClutchPosition(0.0f);
  car.Step();
  EXPECT_EQ(car.Gain(car.sound->transmissionSource), 0.0f);
}

// At 40 m/s the loop is at its limit, the lower of 0.35 and skidVolume: 0.35 for a skidVolume of
// 1, and 0.2 for 0.2. The slide's direction does not matter, and a slide of 1 m/s makes no sound.
TEST(SoundControllerTest, SkidLoopsFollowEachWheelsSlide) {
  struct Case {
    float slip, skidVolume, volume;
  };
  const Case cases[] = {
      {40.0f, 1.0f, 0.35f}, {40.0f, 0.2f, 0.2f}, {-40.0f, 1.0f, 0.35f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
  };
  FakeCar car;
  car.sound->skidPitchFactor = 1.1f;
  for (const Case& c : cases) {
    car.sound->skidVolume = c.skidVolume;
    car.wheels[2]->slipVelo = c.slip;
    car.Step();
    EXPECT_NEAR(car.Gain(car.sound->skidSource[2]), c.volume, 1e-5f) << c.slip << " m/s";
    // The pitch is checked in the silent rows too, which works because a loop at volume 0 keeps
    // its voice.
    EXPECT_NEAR(car.Voice(car.sound->skidSource[2].get())->pitch, 1.1f, 1e-5f);
    // The other wheels do not slide.
    EXPECT_EQ(car.Gain(car.sound->skidSource[0]), 0.0f);
  }
}

// The light crash sounds in every row; the hard one needs both speed and a head-on angle. The row
// at 12 m/s along the wall fails by its angle, the row at 5 m/s by its speed.
TEST(SoundControllerTest, HeadOnHitsCrashHardGrazingOnesLightly) {
  struct Case {
    const char* what;
    Vec3 velocity;
    bool hard, light;
  };
  const Vec3 n(0.0f, 0.0f, -1.0f);
  const Case cases[] = {
      {"head-on at 12 m/s", Vec3(0.0f, 0.0f, 12.0f), true, true},
      {"grazing at 12 m/s", Vec3(12.0f, 0.0f, 0.0f), false, true},
      {"head-on at 5 m/s", Vec3(0.0f, 0.0f, 5.0f), false, true},
  };
  for (const Case& c : cases) {
    // A new car for each row, since a crash from the row before could still be sounding.
    FakeCar car;
    car.sound->OnCollisionEnter(car.Contact(c.velocity, n));
    car.Step();
    EXPECT_EQ(car.Voice(car.sound->crashHiSpeedSource.get()).has_value(), c.hard) << c.what;
    ASSERT_EQ(car.Voice(car.sound->crashLowSpeedSource.get()).has_value(), c.light) << c.what;
    // Speed counts fully from 10 m/s, and the angle adds 0.3 before it is capped at 1. Head-on at
    // 12 m/s gives 1 and a light crash of 0.7; grazing gives 0.3 and 0.21; head-on at 5 m/s gives
    // 0.5 and 0.35.
    float factor = std::min(glm::length(c.velocity) * 0.1f, 1.0f) *
                   std::min(std::fabs(glm::dot(glm::normalize(c.velocity), n)) + 0.3f, 1.0f);
    EXPECT_NEAR(car.Gain(car.sound->crashLowSpeedSource), std::min(factor * 0.7f, 1.0f), 1e-5f) << c.what;
    if (c.hard) {
      EXPECT_NEAR(car.Gain(car.sound->crashHiSpeedSource), 0.75f, 1e-5f);
    }
    // The first touch scrapes by how much it slides along.
    EXPECT_NEAR(car.Gain(car.sound->scrapeNoiseSource),
                std::min(1.0f, glm::length(c.velocity) * (1.0f - std::fabs(glm::dot(glm::normalize(c.velocity), n)))),
                1e-5f)
        << c.what;
  }
}

// The velocity and normal are those of the hard head-on hit above, so silence here comes from the
// layers and not from a weak contact.
TEST(SoundControllerTest, MarkersPassThroughPropsAndTheCarsOwnWheelMakeNoCrash) {
  const Vec3 v(0.0f, 0.0f, 12.0f), n(0.0f, 0.0f, -1.0f);
  for (const char* layer : {"IgnoreCollisions", "ClippingPoint", "Wheel"}) {
    FakeCar car;
    // This row differs from the other two: the wall is on an ordinary layer, and it is the car's
    // own collider at the contact that belongs to a wheel.
    bool ownWheel = std::string(layer) == "Wheel";
    engine::Collider* own = ownWheel ? car.wheelCollider->GetComponent<engine::BoxCollider>() : nullptr;
    engine::Collision hit = car.Contact(v, n, ownWheel ? 0 : engine::Layers::FromName(layer), own);
    car.sound->OnCollisionEnter(hit);
    car.sound->OnCollisionStay(hit);
    car.Step();
    EXPECT_EQ(car.sound->volumeFactor, 0.0f) << layer;
    for (const auto& s : {car.sound->crashHiSpeedSource, car.sound->crashLowSpeedSource}) {
      EXPECT_FALSE(car.Voice(s.get())) << layer;
    }
    // A stay at the own wheel is not skipped: only its start is.
    if (!ownWheel) {
      EXPECT_FALSE(car.Voice(car.sound->scrapeNoiseSource.get())) << layer;
    }
  }
}

// The brake noise is scaled by the effects volume twice, so half the setting leaves a quarter of
// it: 0.2 becomes 0.05. The other sounds are scaled once and halve.
TEST(SoundControllerTest, EffectsVolumeScalesEverySoundAndTheBrakeTwice) {
  struct Levels {
    float brake, on, skid, crash, shift;
  };
  auto measure = [](int effectsLevel) {
    // Each level needs a car of its own, because the volume is read when the car is made.
    FakeCar car({.effectsLevel = effectsLevel});
    car.SetEngine(3000.0f, 1.0f);
    car.controller->brake = 1.0f;
    // Together with the full pedal this brings the brake noise to its limit, so the levels are
    // compared at a known 0.2.
    for (game::Wheel* w : car.wheels) w->wheelTireVelo = 20.0f;
    car.wheels[0]->slipVelo = 40.0f;
    car.sound->OnCollisionEnter(car.Contact(Vec3(0.0f, 0.0f, 12.0f), Vec3(0.0f, 0.0f, -1.0f)));
    car.Step();
    return Levels{car.Gain(car.sound->brakeNoiseSource), car.Gain(car.sound->engineThrottleSource),
                  car.Gain(car.sound->skidSource[0]), car.Gain(car.sound->crashLowSpeedSource),
                  car.sound->shiftTriggerSource->volume()};
  };
  Levels full = measure(10), half = measure(5), none = measure(0);
  EXPECT_NEAR(full.brake, 0.2f, 1e-5f);
  EXPECT_NEAR(half.brake, full.brake * 0.25f, 1e-5f);
  EXPECT_NEAR(half.on, full.on * 0.5f, 1e-5f);
  EXPECT_NEAR(half.skid, full.skid * 0.5f, 1e-5f);
  EXPECT_NEAR(half.crash, full.crash * 0.5f, 1e-5f);
  EXPECT_NEAR(half.shift, full.shift * 0.5f, 1e-5f);
  for (float level : {none.brake, none.on, none.skid, none.crash, none.shift}) EXPECT_EQ(level, 0.0f);
}

TEST(SoundControllerTest, EffectsVolumeIsReadOnceWhenTheCarIsMade) {
  int level = 10;
  FakeCar car;
  game::VehicleServices::Get().effectsVolume = [&level] { return static_cast<float>(level) / 10.0f; };
  level = 2;
  car.SetEngine(3000.0f, 1.0f);
  car.Step();
  EXPECT_NEAR(car.Gain(car.sound->engineThrottleSource), 0.21f, 1e-5f);
}

// The sound controller uses up the drivetrain's flag: it plays the sound, clears shiftTriggered
// and sets soundPlayed. Without the clearing, every further step would start the sound again.
TEST(SoundControllerTest, EachShiftPlaysOneShiftSound) {
  FakeCar car;
  const engine::AudioSource* shift = car.sound->shiftTriggerSource.get();
  car.drivetrain->shiftTriggered = true;
  car.Step();
  EXPECT_EQ(car.OneShots(shift), 1);
  EXPECT_FALSE(car.drivetrain->shiftTriggered);
  EXPECT_TRUE(car.drivetrain->soundPlayed);
  car.Step();
  EXPECT_EQ(car.OneShots(shift), 1);  // Still the first, no new one
  car.drivetrain->shiftTriggered = true;
  car.Step();
  // The second shift sounds over the first, which is still playing; it does not cut it off.
  EXPECT_EQ(car.OneShots(shift), 2);
  auto v = car.Voice(shift, true);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->clip, "shift");
}

// The volume grows with the wheel's turning and its slip: 30 x 0.01 + 4 x 0.035 = 0.44.
TEST(SoundControllerTest, RimScrapeLoopsWhileAnyRimScrapes) {
  FakeCar car;
  const engine::AudioSource* scrape = car.sound->scrapeNoiseSource.get();
  // The front left rim alone: the wheels after it run on their tyres.
  car.wheels[0]->rimScraping = true;
  car.wheels[0]->angularVelocity = 30.0f;
  car.wheels[0]->slipVelo = 4.0f;
  car.Step();
  EXPECT_TRUE(car.sound->rimScraping);
  auto v = car.Voice(scrape);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->looping);
  EXPECT_NEAR(v->gain, 30.0f * 0.01f + 4.0f * 0.035f, 1e-5f);
  // A contact ending while a rim scrapes leaves the scrape on.
  car.sound->OnCollisionExit(car.Contact(Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f)));
  car.Step();
  EXPECT_TRUE(car.Voice(scrape)->looping);
  // Back on its tyre: the loop plays out.
  car.wheels[0]->rimScraping = false;
  car.Step();
  EXPECT_FALSE(car.sound->rimScraping);
  // The loop flag is checked and not the voice, because the clip may still be playing to its end.
  EXPECT_FALSE(car.sound->scrapeNoiseSource->loop);
}

// The threshold works on the size of the player's speed: 2.9 either way hushes the scrape, while
// 12 and -4 let it sound. Sliding at 6 m/s square to the normal gives 0.6.
TEST(SoundControllerTest, ScrapeAlongAWallHushesWhenThePlayerCarCrawls) {
  FakeCar car;
  engine::AudioSource& scrape = *car.sound->scrapeNoiseSource;
  engine::Collision slide = car.Contact(Vec3(6.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f));
  // Contacts are reported after the physics step, as the engine does.
  car.playerSpeed = 12.0f;
  car.Step();
  car.sound->OnCollisionStay(slide);
  // Read from the source, not from a voice: the contact comes after the step, so the voices do not
  // show it until the next one.
  EXPECT_NEAR(scrape.volume(), 0.6f, 1e-5f);
  EXPECT_TRUE(scrape.loop);
  EXPECT_TRUE(scrape.isPlaying());
  for (float crawl : {2.9f, -2.9f, 0.0f}) {
    car.playerSpeed = crawl;
    car.Step();
    car.sound->OnCollisionStay(slide);
    EXPECT_EQ(scrape.volume(), 0.0f) << crawl;
    EXPECT_FALSE(scrape.loop);
  }
  // Backing along the wall counts as much as driving on.
  car.playerSpeed = -4.0f;
  car.Step();
  car.sound->OnCollisionStay(slide);
  EXPECT_NEAR(scrape.volume(), 0.6f, 1e-5f);
  // Leaving the wall stops it.
  car.sound->OnCollisionExit(slide);
  EXPECT_EQ(scrape.volume(), 0.0f);
  EXPECT_FALSE(scrape.loop);
}

// The car is made away from the origin, because at the origin a local offset and a world position
// would look the same. The engine loops must end up at (100, 0.2, 51.3), while the whine stays at
// the car's own position.
TEST(SoundControllerTest, EngineLoopsSitAtTheEngineWhereverTheCarIsMade) {
  FakeCar car({.position = Vec3(100.0f, 0.0f, 50.0f)});
  for (const auto& s : {car.sound->engineThrottleSource, car.sound->engineNoThrottleSource}) {
    EXPECT_LT(glm::distance(s->transform().localPosition(), Vec3(0.0f, 0.2f, 1.3f)), 1e-4f);
    EXPECT_LT(glm::distance(s->transform().position(), car.engineMarker->transform().position()), 1e-4f);
  }
  EXPECT_LT(glm::distance(car.sound->transmissionSource->transform().position(), Vec3(100.0f, 0.0f, 50.0f)), 1e-4f);
}

// The volume is 0.2 times the pedal times the tread speed over 10, with that last share capped at
// 1. Half pedal at 4 m/s gives 0.2 x 0.5 x 0.4 = 0.04. The speed counts by size, so rolling
// backwards at 5 m/s gives half, and no pedal gives silence at any speed in the rows.
TEST(SoundControllerTest, BrakeNoiseFollowsPedalAndWheelSpeed) {
  FakeCar car;
  struct Case {
    float brake, tread, volume;
  };
  const Case cases[] = {{1.0f, 20.0f, 0.2f}, {0.5f, 4.0f, 0.2f * 0.2f}, {1.0f, -5.0f, 0.2f * 0.5f}, {0.0f, 30.0f, 0.0f}};
  for (const Case& c : cases) {
    car.controller->brake = c.brake;
    for (game::Wheel* w : car.wheels) w->wheelTireVelo = c.tread;
    car.Step();
    EXPECT_NEAR(car.Gain(car.sound->brakeNoiseSource), c.volume, 1e-5f) << c.brake << ", " << c.tread;
  }
}

// Uses the real car instead of the fake one, since it is the car body that passes the controller
// on. The sounds must follow when the controller is changed later, or they would go on reading the
// pedals of the one no longer in use.
TEST(SoundControllerTest, TheCarBodyHandsItsActiveControllerToTheSounds) {
  engine::World world;
  world.MakeCurrent();
  game::VehicleServicesWiring::Headless();
  engine::GameObject* car = game::CarRigBuilder::CreateNewCar(world);
  auto* sound = car->GetComponent<SoundController>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->carController.get(), car->GetComponent<game::CarDynamics>()->carController.get());
  car->GetComponent<game::CarDynamics>()->SetController("mouse");
  EXPECT_EQ(sound->carController.get(), car->GetComponent<game::CarDynamics>()->carController.get());
  EXPECT_NE(dynamic_cast<game::MouseCarController*>(sound->carController.get()), nullptr);
  // The placeholder car's own clips, with the engine behind the front of the body.
  EXPECT_EQ(sound->engineThrottle->name(), "V8_on");
  EXPECT_EQ(sound->skidSource.size(), 4u);
  EXPECT_GT(sound->engineThrottleSource->transform().localPosition().z, 0.5f);
  // There is no FakeCar here to reset the services when it goes, so the test does it itself.
  game::VehicleServices::Reset();
}

TEST(SoundControllerTest, TheSoundTieReachesTheEffectPlayer) {
  // Preferences in memory keep the test away from stored settings. They are in place before the
  // world is made, and the inner block ends the world before they are taken away again.
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  {
    engine::World world;
    world.MakeCurrent();
    world.BeginBuild();
    game::BuildSoundObject(world);
    world.EndBuild();
    // Done after the build, so the test shows that playing an effect through the services still
    // reaches the sound object after a reset.
    game::VehicleServices::Reset();
    auto* blowOff = game::AudioSingleton::instance()->soundEffectAudioSources.at(
        game::AudioManagerIndices::AUDIO_SOURCE_TURBO_BLOW_OFF).get();
    game::VehicleServices::Get().PlaySoundEffect(game::AudioManagerIndices::AUDIO_SOURCE_TURBO_BLOW_OFF);
    // The new voice is looked for after a tick, and any voice of the right source will do,
    // whatever else is sounding.
    world.Tick(testsupport::kFrame);
    bool sounding = false;
    for (const engine::VoiceInfo& v : world.GetOrCreateSystem<engine::AudioSystem>().PlayingVoices()) {
      sounding |= v.source == blowOff;
    }
    EXPECT_TRUE(sounding);
  }
  engine::Preferences::Use(nullptr);
}
