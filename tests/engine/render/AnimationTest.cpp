/*
 * Plays keyframed clips and checks the poses they leave behind, first through Animation, which
 * plays clips by name, then through Animator, which moves between states that hold clips. Apart
 * from the curve test, which evaluates curves directly, the tests build a World, attach a clip to
 * an object, step whole frames and compare transforms, colours or active flags with values worked
 * out by hand. A step is 1/64 s, which a float holds exactly, so frame counts convert to times
 * without rounding: 16 frames are 0.25 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBuilder.h"
#include "support/Fixtures.h"

using engine::AnimatedProperty;
using engine::Animation;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Keyframe;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using testsupport::Step;

namespace {

// Compares each axis within an absolute 1e-4. EXPECT instead of ASSERT lets all three axes report
// in one run, and the label tells apart several poses checked by the same test.
void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// A gate that lifts its bar by 3 m over one second and turns it from red to green.
std::shared_ptr<AnimationClip> LiftClip() {
  auto clip = std::make_shared<AnimationClip>("Default Take");
  clip->AddCurve("Bar", AnimatedProperty::Position, {{0.0f, Vec4(0.0f)}, {1.0f, Vec4(0.0f, 3.0f, 0.0f, 0.0f)}});
  // Rotation keys hold Euler angles in degrees in x, y and z, so this one ends at 80 degrees about
  // z.
  clip->AddCurve("Bar", AnimatedProperty::Rotation, {{0.0f, Vec4(0.0f)}, {1.0f, Vec4(0.0f, 0.0f, 80.0f, 0.0f)}});
  return clip;
}

// Plain pointers to objects made in the World given to MakeGate. Nothing here deletes them, and
// the test keeps that World alive for as long as it uses them.
struct Gate {
  GameObject* root;
  GameObject* bar;
  Animation* animation;
};

// The curves name their target by its path below the object that carries the Animation, so the
// child must be called Bar and sit directly under the root.
Gate MakeGate(World& world) {
  Gate g;
  g.root = world.CreateObject("Gate");
  g.bar = world.CreateObject("Bar", &g.root->transform());
  g.animation = g.root->AddComponent<Animation>();
  g.animation->AddClip(LiftClip());
  return g;
}

// Steps until the clip stops (at most `limit` frames); the number of frames it took.
int RunToEnd(World& world, Animation& animation, int limit = 200) {
  int frames = 0;
  // The limit keeps a clip that never stops from hanging the test. In that case the count comes
  // back as the limit, 200 by default, and fails the caller's comparison; a clip that is already
  // stopped gives 0.
  while (animation.isPlaying() && frames < limit) {
    Step(world, 1);
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(Animation, ClipPlayedBackwardsFromItsEndReachesItsFirstKey) {
  World world;
  Gate gate = MakeGate(world);
  Animation& anim = *gate.animation;
  EXPECT_FLOAT_EQ(anim["Default Take"]->length(), 1.0f);

  // Lift: forwards to the last key.
  anim["Default Take"]->speed = 1.0f;
  ASSERT_TRUE(anim.Play("Default Take"));
  // 32 frames are 0.5 s of a 1 s clip, so the bar is at half of 3 m. The remaining 32 frames are
  // counted by RunToEnd below.
  Step(world, 32);
  EXPECT_TRUE(anim.IsPlaying("Default Take"));
  ExpectNear(gate.bar->transform().localPosition(), {0.0f, 1.5f, 0.0f}, "halfway up");
  EXPECT_EQ(RunToEnd(world, anim), 32);
  ExpectNear(gate.bar->transform().localPosition(), {0.0f, 3.0f, 0.0f}, "lifted");
  EXPECT_NEAR(gate.bar->transform().localEulerAngles().z, 80.0f, 1e-3f);

  // Drop: rewind, run backwards from the clip's end.
  anim.Rewind("Default Take");
  anim["Default Take"]->speed = -1.0f;
  // A clip run backwards has to start at its end, and the test depends on Play keeping the time
  // set here. After 16 frames the time is 1 - 0.25 = 0.75 s, which puts the bar at 3 * 0.75 = 2.25
  // m, with 48 frames left to the first key.
  anim["Default Take"]->time = anim["Default Take"]->length();
  ASSERT_TRUE(anim.Play("Default Take"));
  Step(world, 16);
  ExpectNear(gate.bar->transform().localPosition(), {0.0f, 2.25f, 0.0f}, "a quarter down");
  EXPECT_EQ(RunToEnd(world, anim), 48);
  ExpectNear(gate.bar->transform().localPosition(), {0.0f, 0.0f, 0.0f}, "first key");
  EXPECT_NEAR(gate.bar->transform().localEulerAngles().z, 0.0f, 1e-3f);
  EXPECT_FALSE(anim.isPlaying());

  // An unknown clip name is reported by the return value.
  EXPECT_FALSE(anim.Play("No Such Clip"));
}

TEST(Animation, CurvesInterpolateHoldTheirEndsAndStepTheActiveFlag) {
  // The first key lies at 0.5 s, so times before it hold its value, 2. At 0.75 s the curve is
  // halfway from 2 to 4, giving 3; at 1.5 s halfway from 4 to 0, giving 2; past the last key it
  // holds 0.
  engine::AnimationCurve move{"", AnimatedProperty::Position,
                              {{0.5f, Vec4(2.0f)}, {1.0f, Vec4(4.0f)}, {2.0f, Vec4(0.0f)}}};
  // An Active curve jumps at its keys instead of blending: it is still 1 at 0.99 s and turns 0
  // exactly at 1 s. Time -1 lies before the first key and takes that key's value.
  engine::AnimationCurve active{"", AnimatedProperty::Active, {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(0.0f)}}};
  struct Case { const engine::AnimationCurve* curve; float time; float x; };
  const Case cases[] = {
      {&move, 0.0f, 2.0f},  {&move, 0.75f, 3.0f}, {&move, 1.5f, 2.0f}, {&move, 9.0f, 0.0f},
      {&active, 0.0f, 1.0f}, {&active, 0.99f, 1.0f}, {&active, 1.0f, 0.0f}, {&active, -1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(c.curve->Evaluate(c.time).x, c.x) << "time " << c.time;
  }
}

TEST(Animation, DrivesColourAlphaAndActiveOfChildrenOnGameOrRealTime) {
  World world;
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  engine::RectTransform* panel = engine::CreateUiObject(world, "Panel", &canvas->transform());
  auto* image = panel->gameObject()->AddComponent<engine::Image>();
  GameObject* badge = engine::CreateUiObject(world, "Badge", &panel->transform())->gameObject();

  auto clip = std::make_shared<AnimationClip>("Show");
  clip->AddCurve("Panel", AnimatedProperty::Position, {{0.0f, Vec4(-400.0f, 10.0f, 0.0f, 0.0f)}, {0.5f, Vec4(0.0f, 10.0f, 0.0f, 0.0f)}});
  clip->AddCurve("Panel", AnimatedProperty::Color, {{0.0f, Vec4(1.0f, 0.0f, 0.0f, 1.0f)}, {0.5f, Vec4(0.0f, 1.0f, 0.0f, 1.0f)}});
  // The Color keys keep w at 1 throughout, yet the test expects w to be 0 and later 0.5. The
  // image's final alpha must therefore come from this curve.
  clip->AddCurve("Panel", AnimatedProperty::Alpha, {{0.0f, Vec4(0.0f)}, {0.5f, Vec4(1.0f)}});
  // Paths with a slash reach deeper children. The flag flips at 0.25 s, exactly the time the 16
  // unscaled frames below add up to.
  clip->AddCurve("Panel/Badge", AnimatedProperty::Active, {{0.0f, Vec4(0.0f)}, {0.25f, Vec4(1.0f)}});

  auto* gameClock = canvas->gameObject()->AddComponent<Animation>();
  gameClock->AddClip(clip);
  // With game time stopped, the clip still has to apply its pose at time 0. That is why the panel
  // is expected at -400 and the alpha at 0 after 8 frames, not at their values from before Play.
  world.time().timeScale = 0.0f;
  gameClock->Play("Show");
  Step(world, 8);
  EXPECT_FALSE(badge->activeSelf()) << "no game time passed";
  EXPECT_FLOAT_EQ(image->color.w, 0.0f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -400.0f);

  gameClock->useUnscaledTime = true;  // Menus animate while the game is paused
  Step(world, 16);                    // 0.25 s
  EXPECT_TRUE(badge->activeSelf());
  // 0.25 s is half of the 0.5 s ramp: alpha goes from 0 to 0.5, red from 1 to 0.5, and x from -400
  // to -200, while y has equal keys and stays at 10.
  EXPECT_FLOAT_EQ(image->color.w, 0.5f);
  EXPECT_FLOAT_EQ(image->color.x, 0.5f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -200.0f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 10.0f);
}

TEST(Animation, LoopingClipWrapsAround) {
  World world;
  GameObject* spinner = world.CreateObject("Spinner");
  auto clip = std::make_shared<AnimationClip>("spin cube", engine::WrapMode::Loop);
  clip->AddCurve("", AnimatedProperty::Scale, {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(2.0f)}});
  auto* anim = spinner->AddComponent<Animation>();
  anim->AddClip(clip);
  // No Play call follows; the clip starts by itself during the steps because this is set before
  // the first one.
  anim->playAutomatically = true;
  Step(world, 64 + 16);  // 1.25 s
  EXPECT_TRUE(anim->isPlaying());
  // 1.25 s wraps to 0.25 in a 1 s clip, so the scale is 1 + 0.25 = 1.25. A clip that held its end
  // would show 2.
  EXPECT_NEAR(anim->GetState("spin cube")->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(spinner->transform().localScale().x, 1.25f, 1e-4f);
}

namespace {

struct Bridge {
  GameObject* root;
  GameObject* deck;
  Animator* animator;
};

// A bridge that is up until "Go", then lowers its deck over two seconds.
Bridge MakeBridge(World& world) {
  auto down = std::make_shared<AnimationClip>("BridgeDown");
  down->AddCurve("Deck", AnimatedProperty::Rotation, {{0.0f, Vec4(-90.0f, 0.0f, 0.0f, 0.0f)}, {2.0f, Vec4(0.0f)}});
  auto up = std::make_shared<AnimationClip>("BridgeUp");
  // A single key holds the deck at -90 degrees for as long as the state lasts.
  up->AddCurve("Deck", AnimatedProperty::Rotation, {{0.0f, Vec4(-90.0f, 0.0f, 0.0f, 0.0f)}});
  auto controller = std::make_shared<AnimatorController>();
  // The state added first is the one the animator starts in, so swapping these two would start the
  // bridge lowered.
  controller->AddState({"BridgeUp", up}).AddState({"BridgeDown", down});
  controller->AddTransition({"BridgeUp", "BridgeDown", "Go"});

  Bridge b;
  b.root = world.CreateObject("Bridge");
  b.deck = world.CreateObject("Deck", &b.root->transform());
  b.animator = b.root->AddComponent<Animator>();
  b.animator->controller = controller;
  return b;
}

// Euler angles may read back in the range 0 to 360. Anything above 180 is shifted down by a full
// turn, so 270 becomes -90 and can be compared with the key values.
float Pitch(const GameObject* deck) {
  float x = deck->transform().localEulerAngles().x;
  return x > 180.0f ? x - 360.0f : x;
}

}  // namespace

TEST(Animator, StateStartedAtNormalisedTimeOneShowsItsEndPoseInTheSameFrame) {
  World world;
  Bridge bridge = MakeBridge(world);
  Step(world, 2);
  EXPECT_TRUE(bridge.animator->IsInState("BridgeUp"));
  EXPECT_NEAR(Pitch(bridge.deck), -90.0f, 1e-3f);

  // Skip to the end: the pose is there at once, before the frame is drawn, and stays.
  ASSERT_TRUE(bridge.animator->Play("BridgeDown", 0, 1.0f));
  // No step lies between Play and this check, so Play itself must apply the pose.
  EXPECT_NEAR(Pitch(bridge.deck), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bridge.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  Step(world, 1);
  EXPECT_NEAR(Pitch(bridge.deck), 0.0f, 1e-3f);
  EXPECT_TRUE(bridge.animator->IsInState("BridgeDown"));

  // Both refusals, a layer out of range and an unknown state, return false.
  EXPECT_FALSE(bridge.animator->Play("BridgeDown", 1, 1.0f)) << "only layer 0 exists";
  EXPECT_FALSE(bridge.animator->Play("Nowhere"));
}

TEST(Animator, PlayedBeforeItsFirstUpdateKeepsThatState) {
  // A set piece already done when the level loads jumps to its end pose from its creation step;
  // the animator's own start must not put it back in the default state.
  World world;
  world.BeginBuild();
  Bridge bridge = MakeBridge(world);
  world.EndBuild();
  // Play comes before any step, so the animator has not updated yet. The three steps then give its
  // start a chance to overwrite the chosen state.
  bridge.animator->Play("BridgeDown", 0, 1.0f);
  Step(world, 3);
  EXPECT_TRUE(bridge.animator->IsInState("BridgeDown"));
  EXPECT_NEAR(Pitch(bridge.deck), 0.0f, 1e-3f);
}

TEST(Animator, TriggerStartsTheTransitionAndIsUsedUp) {
  World world;
  Bridge bridge = MakeBridge(world);
  Step(world, 1);
  bridge.animator->SetTrigger("Unused");
  bridge.animator->SetTrigger("Go");
  Step(world, 1);
  EXPECT_TRUE(bridge.animator->IsInState("BridgeDown"));
  EXPECT_FALSE(bridge.animator->IsTriggerSet("Go"));
  EXPECT_TRUE(bridge.animator->IsTriggerSet("Unused")) << "a trigger no transition uses stays set";
  Step(world, 64);  // 1 s of the 2 s lowering
  // Lowering runs at 45 degrees per second, or about 0.7 degrees per frame. The tolerance of 1
  // degree leaves room for the transition frame to count or not.
  EXPECT_NEAR(Pitch(bridge.deck), -45.0f, 1.0f);
  Step(world, 128);
  EXPECT_NEAR(Pitch(bridge.deck), 0.0f, 1e-3f);
  // About 3 s have passed in a 2 s clip, so normalised time runs on to about 1.5 while the pose
  // stays at the last key.
  EXPECT_GT(bridge.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f) << "holds its end pose";

  // Unscaled mode runs while game time stands still.
  world.time().timeScale = 0.0f;
  bridge.animator->Play("BridgeDown", 0, 0.0f);
  Step(world, 64);
  EXPECT_FLOAT_EQ(bridge.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
  bridge.animator->updateMode = Animator::UpdateMode::UnscaledTime;
  Step(world, 64);
  // The 64 frames stepped with scaled time added nothing. These 64 add 1 s of the 2 s clip, hence
  // 0.5.
  EXPECT_FLOAT_EQ(bridge.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
}

TEST(Animator, ExitTimeTransitionFollowsTheState) {
  World world;
  GameObject* light = world.CreateObject("Light");
  auto flash = std::make_shared<AnimationClip>("Flash");
  flash->AddCurve("", AnimatedProperty::Scale, {{0.0f, Vec4(2.0f)}, {0.5f, Vec4(1.0f)}});
  auto idle = std::make_shared<AnimationClip>("Idle");
  idle->AddCurve("", AnimatedProperty::Scale, {{0.0f, Vec4(1.0f)}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState({"Idle", idle}).AddState({"Flash", flash});
  controller->AddTransition({"", "Flash", "Hit"});
  // This transition waits for no trigger but for normalised time 1, the end of the 0.5 s flash.
  // That is 32 frames, the number stepped below.
  controller->AddTransition({"Flash", "Idle", "", 1.0f});
  auto* animator = light->AddComponent<Animator>();
  animator->controller = controller;
  Step(world, 1);
  animator->SetTrigger("Hit");
  Step(world, 1);
  EXPECT_TRUE(animator->IsInState("Flash"));
  Step(world, 32);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(light->transform().localScale().x, 1.0f);
}
