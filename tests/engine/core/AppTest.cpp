#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Resources.h"
#include "support/Fixtures.h"

TEST(CommandLine, ParsesEveryFlagAndRefusesTheRest) {
  engine::Options o;
  std::string error;
  ASSERT_TRUE(engine::ParseCommandLine({"--headless", "--frames", "10", "--seconds", "2.5", "--scene", "Menu",
                                        "--data-dir", "D", "--debug", "--log", "L", "--input", "I",
                                        "--screenshot", "S.png", "--platform-fail", "cloud",
                                        "--platform-delay", "1.5", "--help", "--list-scenes"},
                                       o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.frames, 10);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.scene, "Menu");
  EXPECT_EQ(o.dataDir, "D");
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(o.logFile, "L");
  EXPECT_EQ(o.inputFile, "I");
  EXPECT_EQ(o.screenshotFile, "S.png");
  EXPECT_EQ(o.platformFail, "cloud");
  EXPECT_DOUBLE_EQ(o.platformDelay, 1.5);
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.listScenes);

  const std::vector<std::vector<std::string>> bad = {
      {"--no-such-flag"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--seconds", "nan"},
      {"--seconds", "1,5"}, {"--platform-fail", "everything"}, {"headless"}};
  for (const auto& args : bad) {
    engine::Options b;
    std::string e;
    EXPECT_FALSE(engine::ParseCommandLine(args, b, e)) << args[0];
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(e.find('\n'), std::string::npos) << "one line";
  }
}

TEST(Resources, PathsStayInsideTheResources) {
  struct Case {
    const char* path;
    bool safe;
  };
  const Case cases[] = {{"CarSetup/r34", true}, {"a", true},        {"/etc/passwd", false}, {"../secret", false},
                        {"a/../b", false},      {"a//b", false},    {"a\\b", false},        {"", false},
                        {"./a", false},         {"a/", false}};
  for (const Case& c : cases) EXPECT_EQ(engine::Resources::IsSafeRelativePath(c.path), c.safe) << c.path;

  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Resources" / "CarSetup");
  { std::ofstream(dir.path() / "Resources" / "CarSetup" / "r34.txt") << "[engine]\n"; }
  { std::ofstream(dir.path() / "secret.txt") << "no"; }
  auto old = engine::Resources::AssetRoot();
  engine::Resources::SetAssetRoot(dir.path());
  EXPECT_EQ(engine::Resources::LoadText("CarSetup/r34").value_or(""), "[engine]\n");
  EXPECT_FALSE(engine::Resources::LoadText("../secret").has_value());
  EXPECT_FALSE(engine::Resources::LoadText("CarSetup/none").has_value());
  engine::Resources::SetAssetRoot(old);
}

TEST(Application, DataFolderIsPrivateAndUrlsAreHttpsOnly) {
  testsupport::TempDir dir;
  auto folder = dir.path() / "data" / "countersteer";
  ASSERT_TRUE(engine::Application::SetPersistentDataPath(folder));
  EXPECT_EQ(engine::Application::persistentDataPath(), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  EXPECT_TRUE(engine::Application::IsOpenableURL("https://example.org/privacy"));
  EXPECT_FALSE(engine::Application::IsOpenableURL("http://example.org"));
  EXPECT_FALSE(engine::Application::IsOpenableURL("file:///etc/passwd"));
  EXPECT_FALSE(engine::Application::IsOpenableURL("https://a.org/x y"));
  EXPECT_FALSE(engine::Application::IsOpenableURL("https://a.org/\n--x"));
  EXPECT_FALSE(engine::Application::IsOpenableURL("https://"));
}

TEST(Application, SystemLanguageFromTheLocale) {
  struct Case {
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {{"ru_RU.UTF-8", "ru"}, {"C", "en"}, {"POSIX", "en"}, {"pt_BR", "pt"}, {"zh_CN.UTF-8", "zh"}};
  std::string saved[3];
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  EXPECT_EQ(engine::Application::systemLanguage(), "en");
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(engine::Application::systemLanguage(), c.expected) << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i].empty()) {
      unsetenv(names[i]);
    } else {
      setenv(names[i], saved[i].c_str(), 1);
    }
  }
}
