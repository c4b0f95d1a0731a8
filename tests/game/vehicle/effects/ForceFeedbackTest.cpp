// Force feedback: the force for the car's aligning moment, sent to the wheel by the player's car
// only, the wheel's start and stop, and the two warnings.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/play/car/CarFixture.h"
#include "game/play/car/LoadingManager.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/control/ForceFeedback.h"

namespace {

// A wheel that notes what it is asked.
struct FakeWheel : engine::ForceFeedbackDevice {
  // The record of one wheel's calls. It sits apart from the wheel because Fit hands the wheel over
  // to the component, while the test goes on reading the record through its own shared pointer.
  struct Calls {
    // Answers both Init and Acquire, so false plays a machine with no wheel attached.
    bool present = true;
    int inits = 0, starts = 0, stops = 0, frees = 0;
    std::vector<bool> autoCenter;
    std::vector<std::pair<int, int>> forces;
  };
  explicit FakeWheel(std::shared_ptr<Calls> c) : calls(std::move(c)) {}
  bool Init() override {
    ++calls->inits;
    return calls->present;
  }
  bool Acquire() override { return calls->present; }
  void SetForces(int x, int y) override { calls->forces.emplace_back(x, y); }
  void StartEffect() override { ++calls->starts; }
  void StopEffect() override { ++calls->stops; }
  void SetAutoCenter(bool on) override { calls->autoCenter.push_back(on); }
  void Free() override { ++calls->frees; }
  std::shared_ptr<Calls> calls;
};

using ForceFeedbackTest = testsupport::CarTest;

// Puts a fake wheel in place of the component's device and returns its record. It has to run
// before the first step, since the component starts the wheel while the world steps and the test
// counts that start.
std::shared_ptr<FakeWheel::Calls> Fit(engine::GameObject* car, bool present = true) {
  auto calls = std::make_shared<FakeWheel::Calls>();
  calls->present = present;
  car->GetComponent<game::ForceFeedback>()->device = std::make_unique<FakeWheel>(calls);
  return calls;
}

// The rows fix the order of the sums. 3.9 halves to 1.95, is cut to 1 and gives 1000; -3.9 gives
// -1000, so the cut goes towards zero and not down to -2. 25 would halve to 12.5 but stops at
// 10000, and a moment that is not a number gives no force.
TEST(ForceFeedbackForce, TheAligningMomentIsLimitedHalvedAndCutToWholeThousands) {
  struct Row {
    float moment;
    bool inverted;
    int force;
  } rows[] = {{25.0f, false, 10000}, {3.9f, false, 1000}, {-3.9f, false, -1000}, {25.0f, true, -10000},
              {-3.9f, true, 1000},   {1.9f, false, 0},    {std::numeric_limits<float>::quiet_NaN(), false, 0}};
  for (const Row& r : rows) {
    game::ForceFeedback ff;
    // No world steps this component, so the test sets the sign itself instead of leaving it to be
    // worked out from invertForceFeedback.
    ff.sign = r.inverted ? -1 : 1;
    EXPECT_EQ(ff.ForceFor(r.moment), r.force) << r.moment << " inverted " << r.inverted;
  }
}

// Both cars get a wheel and the same moment, so whatever differs between the two records comes
// from one being the player's car and the other a replay's ghost.
TEST_F(ForceFeedbackTest, OnlyThePlayersCarDrivesTheWheel) {
  game::PlayerManager manager;
  game::LoadingManager::playerManager = &manager;
  engine::GameObject* car = manager.PlayerObject.get();
  ASSERT_NE(car, nullptr);
  game::ReplayManager::ReplayData ghostData;
  engine::GameObject* ghost = manager.CreateCar(game::PlayerManager::SUPRA, &ghostData);
  auto mine = Fit(car);
  auto ghosts = Fit(ghost);
  testsupport::Step(*world, 1);
  // After the setup text (which sets the inversion): the player's wheel pulls the other way. The
  // test gives the aligning moment; the car body's step would work out its own.
  for (engine::GameObject* c : {car, ghost}) {
    c->GetComponent<game::ForceFeedback>()->invertForceFeedback = c == car;
    // Switched off so that the 7.5 written below is still there when the force is worked out in
    // the next step.
    c->GetComponent<game::CarDynamics>()->SetEnabled(false);
  }
  car->GetComponent<game::CarDynamics>()->forceFeedback = 7.5f;
  ghost->GetComponent<game::CarDynamics>()->forceFeedback = 7.5f;
  testsupport::Step(*world, 1);
  EXPECT_EQ(mine->inits, 1);
  EXPECT_EQ(mine->starts, 1);
  EXPECT_EQ(mine->autoCenter, std::vector<bool>{false});
  ASSERT_FALSE(mine->forces.empty());
  // 7.5 halves to 3.75, is cut to 3 and becomes 3000; the inversion turns it to -3000. The second
  // axis gets 0.
  EXPECT_EQ(mine->forces.back(), std::make_pair(-3000, 0));
  EXPECT_TRUE(car->GetComponent<game::ForceFeedback>()->forceFeedbackEnabled);
  EXPECT_EQ(ghosts->inits, 0);
  EXPECT_TRUE(ghosts->forces.empty());
  EXPECT_EQ(ghost->GetComponent<game::ForceFeedback>()->force, 3000);  // Worked out, never sent
  // The manager is a local of this test, so the static pointer must be cleared before it goes out
  // of scope.
  game::LoadingManager::playerManager = nullptr;
}

TEST_F(ForceFeedbackTest, NoWheelSendsNothingAndStartAndQuitWarnAsTheyShould) {
  struct Row {
    bool present;
  } rows[] = {{true}, {false}};
  for (const Row& r : rows) {
    Fresh();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    game::PlayerCarPrefabs::Register();
    // One capture for each row, so that a warning logged with the wheel present cannot answer the
    // checks of the row without one.
    testsupport::LogCapture log;
    game::PlayerManager manager;
    game::LoadingManager::playerManager = &manager;
    engine::GameObject* car = manager.PlayerObject.get();
    auto calls = Fit(car, r.present);
    testsupport::Step(*world, 2);
    auto* ff = car->GetComponent<game::ForceFeedback>();
    EXPECT_EQ(ff->forceFeedbackEnabled, r.present);
    if (!r.present) {
      EXPECT_TRUE(calls->forces.empty());
    }
    // A second start is refused with a warning.
    ff->InitForceFeedback();
    // The text is compared letter by letter, so a change to the logged wording has to be made here
    // as well. With a wheel the first start succeeded and this second one is refused; without one
    // nothing is running yet, so no such warning comes.
    EXPECT_EQ(log.Contains("Rolvex: Force feedback attempted to initialise but was aleady running!"), r.present);
    ff->OnApplicationQuit();
    EXPECT_EQ(log.Contains("Rolvex:  Force feedback attempted to shutdown but wasn't running!"), !r.present);
    // The wheel is freed once if it was running. A quit without a running wheel warns and leaves
    // the device alone.
    EXPECT_EQ(calls->frees, r.present ? 1 : 0);
    game::LoadingManager::playerManager = nullptr;
  }
}

}  // namespace
