// The log handler, the singleton base, the helper object and the default quality.

#include <gtest/gtest.h>

#include "game/frame/FrameFixture.h"
#include "engine/core/Application.h"
#include "game/frame/settings/BrimbleDefaultQualitySetting.h"
#include "game/frame/helpers/BrimbleHelper.h"
#include "game/frame/helpers/BrimbleSingleton.h"

namespace A::B {
// Follows a log call from its caller to the captured output, then tests the singleton base, the
// helper that outlives scene loads and the quality default. Log calls go through the installed
// handler, which names the caller in a prefix and stores an entry in a history; LogCapture holds
// the lines that come out. Prefixes and history need Initialize first, so the Logging fixture
// calls it, and the plain FrameTest tests that capture the log call it themselves.
struct Widget {
  void Refresh() { game::BrimbleDebug::LogWarning("needs {0} more", 3); }
};
}  // namespace A::B

namespace {

using game::BrimbleDebug;
using testsupport::FrameTest;
using testsupport::LogCapture;

class Logging : public FrameTest {
 protected:
  // The handler is installed before each test body, and the tests that expect exactly one history
  // entry rely on the history being empty at this point.
  void SetUp() override {
    FrameTest::SetUp();
    BrimbleDebug::Initialize();
  }
};

TEST_F(Logging, PrefixesTheCallersClassAndMethodAndKeepsHistory) {
  LogCapture log;
  // Widget sits two namespaces deep, so the expected prefix also shows that only the class and the
  // method are kept. The stored message has {0} already replaced by 3 but carries no prefix.
  A::B::Widget().Refresh();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[BRIMBLE] (Widget : Refresh) needs 3 more");
  ASSERT_EQ(BrimbleDebug::logs().size(), 1u);
  const BrimbleDebug::DebugLogInfo& info = BrimbleDebug::logs()[0];
  EXPECT_EQ(info.callerMemberName, "Widget");
  EXPECT_EQ(info.callerMethodName, "Refresh");
  EXPECT_EQ(info.message, "needs 3 more");
  EXPECT_EQ(info.logType, engine::LogType::Warning);
}

TEST_F(Logging, LinesWithoutACallerPassUnchanged) {
  LogCapture log;
  // Written straight to the engine log, with no caller to name and no arguments, so {0} has to
  // come through as plain text.
  engine::Log::Write(engine::LogType::Log, "plain {0} line");
  engine::Log::Engine("scene active: 3 Loading");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "plain {0} line");
  EXPECT_EQ(log.lines[1], "scene active: 3 Loading");
  ASSERT_EQ(BrimbleDebug::logs().size(), 1u);  // Engine lines bypass the handler
  EXPECT_EQ(BrimbleDebug::logs()[0].callerMemberName, "");
}

// A bad format must not throw out of a log call. The first has one argument for two placeholders,
// the second asks for an integer form of a string, and the third never closes its brace. The
// fallback line holds the raw format and the arguments, with string arguments in quotes.
TEST_F(Logging, MismatchedFormatsLogTheRawTextAndArguments) {
  LogCapture log;
  EXPECT_NO_THROW(BrimbleDebug::Log("{0} and {1}", "one"));
  EXPECT_NO_THROW(BrimbleDebug::Log("{0:d}", "text"));
  EXPECT_NO_THROW(BrimbleDebug::Log("unclosed {", 5));
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("{0} and {1}"), std::string::npos);
  EXPECT_NE(log.lines[0].find("\"one\""), std::string::npos);
  EXPECT_NE(log.lines[2].find("unclosed {"), std::string::npos);
  // Without arguments a message is never a format.
  EXPECT_EQ(BrimbleDebug::Format("{not a placeholder}"), "{not a placeholder}");
  // Placeholders pick arguments by index, not by order of appearance: {1} takes "b" and {0} takes
  // 1.
  EXPECT_EQ(BrimbleDebug::Format("{1}-{0}", 1, "b"), "b-1");
}

TEST_F(Logging, OffInReleaseBuilds) {
  engine::Application::SetDebugBuild(false);
  // The fixture already called Initialize under the earlier build flag; this call comes after the
  // flag has changed.
  BrimbleDebug::Initialize();
  LogCapture log;
  BrimbleDebug::Log("hidden");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(BrimbleDebug::logs().empty());
  engine::Log::Engine("scene active: 0 Boot");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Logging, InstanceReadsEmptyOnceTheHandlerIsGone) {
  EXPECT_NE(BrimbleDebug::instance(), nullptr);
  BrimbleDebug::Initialize();  // Again: chained once, not to itself
  LogCapture log;
  BrimbleDebug::Log("once");
  EXPECT_EQ(log.lines.size(), 1u);
  // After Shutdown a log call still reaches the output, but without a prefix, which is why the
  // whole line equals the message.
  BrimbleDebug::Shutdown();
  EXPECT_EQ(BrimbleDebug::instance(), nullptr);
  BrimbleDebug::Log("after");
  EXPECT_EQ(log.lines.back(), "after");
}

// The names come from a function signature as text. Return type, namespaces, template arguments,
// parameters and a trailing "[with ...]" are dropped, a lambda is credited to the method around
// it, and a free function such as main has an empty class name. The nested map parameter checks
// that brackets and "::" inside the parameter list are not taken for the method's own.
TEST(LogCaller, NamesTheClassAndMethod) {
  struct Case {
    const char* signature;
    const char* className;
    const char* method;
  };
  const Case cases[] = {
      {"void A::B::Widget::Refresh()", "Widget", "Refresh"},
      {"engine::Routine game::EntryPoint::WaitForSaveLoad()", "EntryPoint", "WaitForSaveLoad"},
      {"static game::IPlatform* game::Platform::Create()", "Platform", "Create"},
      {"game::EntryPoint::Awake()::<lambda()>", "EntryPoint", "Awake"},
      {"static T* game::BrimbleSingleton<T>::Instance() [with T = game::Foo]", "BrimbleSingleton", "Instance"},
      {"void game::Keys::Set(std::map<int, std::pair<int, int> >&)", "Keys", "Set"},
      {"int main()", "", "main"},
  };
  for (const Case& c : cases) {
    auto [className, method] = BrimbleDebug::CallerNames(c.signature);
    EXPECT_EQ(className, c.className) << c.signature;
    EXPECT_EQ(method, c.method) << c.signature;
  }
}

class Jukebox : public game::BrimbleSingleton<Jukebox> {
 public:
  // The base Awake has to run first because it decides whether this instance is the valid one. A
  // duplicate returns before its own set-up, so set_up stays false for it.
  void Awake() override {
    BrimbleSingleton<Jukebox>::Awake();
    if (!IsValidSingleton()) return;
    set_up = true;
  }
  bool set_up = false;
};

TEST_F(FrameTest, SingletonFindsCreatesAndRemovesDuplicates) {
  BrimbleDebug::Initialize();
  LogCapture log;
  Jukebox* made = Jukebox::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Jukebox");
  // Awake has already run by the time Instance returns, so callers get a component that is set up.
  EXPECT_TRUE(made->set_up);
  EXPECT_EQ(Jukebox::Instance(), made);
  EXPECT_EQ(world->FindObjectsOfType<Jukebox>().size(), 1u);

  engine::GameObject* second = world->CreateObject("Second");
  // The duplicate knows it is invalid as soon as it has been added; its object is checked for
  // removal after one frame step.
  Jukebox* duplicate = second->AddComponent<Jukebox>();
  EXPECT_FALSE(duplicate->IsValidSingleton());
  EXPECT_FALSE(duplicate->set_up);
  EXPECT_TRUE(log.Contains("[BrimbleSingleton] Jukebox was a duplicate singleton!"));
  testsupport::Step(*world, 1);
  EXPECT_EQ(world->Find("Second"), nullptr);
  EXPECT_TRUE(made->IsValidSingleton());

  // Kept across scene loads; gone with its world, after which a new one is made.
  world->scenes().Register(5, "Other", [](engine::World&) {});
  world->LoadSceneNow(5);
  EXPECT_EQ(Jukebox::Instance(), made);
  // Reset comes first because a plain assignment would build the new world while the old one was
  // still alive.
  world.reset();
  world = std::make_unique<engine::World>();
  // existing only looks and may give null, while Instance makes the object when there is none.
  EXPECT_EQ(Jukebox::existing(), nullptr);
  EXPECT_NE(Jukebox::Instance(), nullptr);
}

TEST_F(FrameTest, SingletonFindsOneAlreadyInTheScene) {
  Jukebox* placed = world->CreateObject("Placed")->AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance(), placed);
  EXPECT_EQ(world->FindObjectsOfType<Jukebox>().size(), 1u);
}

TEST_F(FrameTest, HelperRaisesPauseEventsAndHostsRoutinesAcrossScenes) {
  game::BrimbleHelper::Initialize();
  int paused = 0, resumed = 0;
  game::BrimbleHelper::ApplicationPaused.Subscribe([&] { ++paused; });
  // The returned id is kept because Unsubscribe needs it; the later unpause then leaves the count
  // at 1.
  uint64_t r = game::BrimbleHelper::ApplicationUnpaused.Subscribe([&] { ++resumed; });
  world->SendApplicationPause(true);
  world->SendApplicationPause(false);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 1);
  game::BrimbleHelper::ApplicationUnpaused.Unsubscribe(r);
  world->SendApplicationPause(false);
  EXPECT_EQ(resumed, 1);
  game::BrimbleHelper::ClearSubscribers();
  EXPECT_FALSE(game::BrimbleHelper::ApplicationPaused.HasSubscribers());

  int ticks = 0;
  // The counter is a parameter, not a capture: a coroutine keeps copies of its parameters in its
  // frame, while captures stay in the lambda object.
  auto count = [](int* n) -> engine::Routine {
    while (true) {
      ++*n;
      co_await engine::NextFrame{};
    }
  };
  engine::RoutineHandle h = game::BrimbleHelper::instance()->BeginCoroutine(count(&ticks));
  world->scenes().Register(5, "Other", [](engine::World&) {});
  world->LoadSceneNow(5);
  testsupport::Step(*world, 3);
  // Four, not three: one count on the way to the first co_await and one for each of the three
  // steps. The scene load in between did not end the routine.
  EXPECT_EQ(ticks, 4);
  game::BrimbleHelper::instance()->EndCoroutine(h);
  testsupport::Step(*world, 3);
  EXPECT_EQ(ticks, 4);

  game::BrimbleCoroutineRunner* runner = game::BrimbleCoroutineRunner::Instance();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->name(), "CoroutineRunner");
  EXPECT_EQ(game::BrimbleCoroutineRunner::Instance(), runner);
}

TEST_F(FrameTest, DefaultQualityFollowsTheApiLevel) {
  BrimbleDebug::Initialize();
  // The API level is static and so shared with later tests. A failed EXPECT does not leave the
  // test, so the restoring call at the end is still reached.
  int saved = engine::Application::apiLevel();
  LogCapture log;
  engine::Application::SetApiLevel(23);
  EXPECT_EQ(game::BrimbleDefaultQualitySetting::getDefaultQualitySetting(), 0);
  EXPECT_TRUE(log.Contains("Android Version: 23 , Low settings: True"));
  engine::Application::SetApiLevel(24);
  EXPECT_EQ(game::BrimbleDefaultQualitySetting::getDefaultQualitySetting(), 1);
  EXPECT_TRUE(log.Contains("Android Version: 24 , Low settings: False"));
  engine::Application::SetApiLevel(saved);
}

}  // namespace
