/*
 * Checks how the engine treats what reaches it from outside: arguments, asset paths, URLs, locale
 * and environment variables, and the folder for saved data. Tables pair an input with the expected
 * answer, and the file tests build real folders and links in a TempDir. The asset root, the data
 * folder and the environment are shared by the whole process, so a test that changes one can
 * affect those after it; several save the old value first and put it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Resources.h"
#include "support/Fixtures.h"

TEST(CommandLine, ParsesEveryFlagAndRefusesTheRest) {
  engine::Options o;
  std::string error;
  // An assertion, because frames, seconds and scene are dereferenced below and hold a value only
  // after a successful parse.
  ASSERT_TRUE(engine::ParseCommandLine({"--headless", "--frames", "10", "--seconds", "2.5", "--scene", "Menu",
                                        "--data-dir", "D", "--debug", "--log", "L", "--input", "I",
                                        "--screenshot", "S.png", "--platform-fail", "cloud",
                                        "--platform-delay", "1.5", "--help", "--list-scenes", "--fixed-frame"},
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
  EXPECT_TRUE(o.fixedFrame);

  // Refused here are an unknown flag, a missing value, a word or a negative number as a count,
  // "nan", a decimal comma, an unknown name for --platform-fail, and a word without its dashes.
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
  // The check goes by the text alone. "a/../b" would resolve to a place inside the root, yet it is
  // refused for its ".." part, just as "a//b" and "a/" are for their empty parts.
  const Case cases[] = {{"CarSetup/r34", true}, {"a", true},        {"/etc/passwd", false}, {"../secret", false},
                        {"a/../b", false},      {"a//b", false},    {"a\\b", false},        {"", false},
                        {"./a", false},         {"a/", false}};
  for (const Case& c : cases) EXPECT_EQ(engine::Resources::IsSafeRelativePath(c.path), c.safe) << c.path;

  testsupport::TempDir dir;
  // secret.txt lies directly above Resources, so "../secret" would reach a real file. Its refusal
  // below therefore comes from the path check and not from a missing file. The braces around the
  // two streams close them, so the text is on disk before it is loaded.
  std::filesystem::create_directories(dir.path() / "Resources" / "CarSetup");
  { std::ofstream(dir.path() / "Resources" / "CarSetup" / "r34.txt") << "[engine]\n"; }
  { std::ofstream(dir.path() / "secret.txt") << "no"; }
  auto old = engine::Resources::AssetRoot();
  engine::Resources::SetAssetRoot(dir.path());
  // The name is given without its extension; LoadText finds r34.txt.
  EXPECT_EQ(engine::Resources::LoadText("CarSetup/r34").value_or(""), "[engine]\n");
  EXPECT_FALSE(engine::Resources::LoadText("../secret").has_value());
  EXPECT_FALSE(engine::Resources::LoadText("CarSetup/none").has_value());
  engine::Resources::SetAssetRoot(old);
}

TEST(Application, DataFolderIsPrivateAndUrlsAreHttpsOnly) {
  testsupport::TempDir dir;
  auto folder = dir.path() / "data" / "countersteer";
  // Neither "data" nor "countersteer" exists yet, so the call has to make both levels.
  ASSERT_TRUE(engine::Application::SetPersistentDataPath(folder));
  EXPECT_EQ(engine::Application::persistentDataPath(), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. What is left must be 0700: access for the
  // owner and nobody else.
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
  // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared and the cases then
  // vary LANG alone. The old value is copied before unsetenv, which may invalidate the pointer
  // from getenv. An unset variable is saved as an empty string, which the last loop turns back
  // into unset.
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  EXPECT_EQ(engine::Application::systemLanguage(), "en");
  for (const Case& c : cases) {
    setenv("LANG", c.lang, 1);
    // The language is the part before the underscore, so "pt_BR" gives "pt". "C" and "POSIX" name
    // no language and give "en", as an empty environment does.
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

TEST(CommandLine, RefusesEmptyValuesAndPrintsErrorsOnOneLine) {
  for (const char* flag : {"--data-dir", "--log", "--input", "--screenshot", "--scene", "--platform-fail"}) {
    engine::Options o;
    std::string error;
    // Here the value is present but empty, unlike the lone "--frames" in the test above, where the
    // argument itself is missing.
    EXPECT_FALSE(engine::ParseCommandLine({"--headless", flag, ""}, o, error)) << flag;
    EXPECT_NE(error.find(std::string(flag) + " needs a value"), std::string::npos) << error;
  }

  struct Case {
    std::string text;
    std::string printed;
  };
  // Line breaks and tabs get their short escapes, other control bytes become \x and two hex
  // digits, and quotes and UTF-8 letters pass unchanged. The third text needs its length of 9,
  // since a string built from the bare literal would end at the NUL.
  const Case cases[] = {
      {"unknown scene \"Menu\n\"", "unknown scene \"Menu\\n\""},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {std::string("nul\0bell\a", 9) + "\x1b[31mdel\x7f", "nul\\x00bell\\x07\\x1b[31mdel\\x7f"},
      {"Bremsweg \xc3\xbc und \xe5\xbc\xaf", "Bremsweg \xc3\xbc und \xe5\xbc\xaf"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::PrintableLine(c.text), c.printed) << c.printed;
}

namespace {

// Sets environment variables for one scope (nullptr unsets) and puts the old values back.
class Env {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The value is copied before setenv can invalidate it. An empty optional means the variable
    // was unset, which differs from set but empty.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Env() {
    // Backwards, so that a name set twice ends with its first value. If HOME was /a and is set to
    // /b, then /c, the list holds /a, /b; going back writes /b and then /a.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Permission bits of the path, or 0 if stat fails. stat follows links, so a link reports the mode
// of its target.
unsigned Mode(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

}  // namespace

TEST(Application, DefaultDataFolderNeverFallsBackToTheTemporaryFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // XDG_DATA_HOME counts only as an absolute path. If it is relative, empty or unset, the folder
  // goes under HOME, and with no usable HOME the result is an empty path, not a made-up place.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/countersteer"},
      {"relative/data", "/home/p", "/home/p/.local/share/countersteer"},
      {"", "/home/p", "/home/p/.local/share/countersteer"},
      {nullptr, "/home/p", "/home/p/.local/share/countersteer"},
      {nullptr, nullptr, ""},
      {"", "", ""},
      {"relative/data", nullptr, ""},
  };
  for (const Case& c : cases) {
    // Made inside the loop, so each case's variables are put back before the next case begins.
    Env env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(engine::Application::DefaultDataPath(), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(Application, AnExistingDataFolderKeepsItsModeThroughALinkToo) {
  testsupport::TempDir dir;
  auto old = engine::Application::persistentDataPathIfSet();
  auto shared = dir.path() / "shared";
  std::filesystem::create_directory(shared);
  // Set explicitly so the umask has no say, and different from the 0700 that a newly made folder
  // gets.
  std::filesystem::permissions(shared, std::filesystem::perms(0755));
  auto link = dir.path() / "link";
  std::filesystem::create_directory_symlink(shared, link);

  // The link comes last, so it is the folder in use when the refusals below are checked.
  for (const auto& folder : {shared, link}) {
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(folder)) << folder;
    // The path is kept as given: the link is not replaced by the folder it points to.
    EXPECT_EQ(engine::Application::persistentDataPath(), folder);
    EXPECT_EQ(Mode(shared), 0755u) << folder;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Not a folder and not one to make: refused, the folder in use unchanged.
  std::ofstream(dir.path() / "file") << "x";
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  for (const char* name : {"file", "dangling"}) {
    EXPECT_FALSE(engine::Application::SetPersistentDataPath(dir.path() / name)) << name;
    EXPECT_EQ(engine::Application::persistentDataPath(), link) << name;
  }
  // An empty path means no folder was set before, so there is nothing to put back.
  if (!old.empty()) engine::Application::SetPersistentDataPath(old);
}

TEST(Resources, AssetsAreFoundBesideTheProgramOrFromTheBuildOnly) {
  testsupport::TempDir dir;
  // With no program path the answer is the build's own asset root, the fallback the next checks
  // compare with.
  const std::filesystem::path build = engine::Resources::AssetRootFor({});
  ASSERT_TRUE(std::filesystem::is_directory(build / "Resources")) << build;
  // Anyone can make a folder in the temporary folder: one above the program is never used.
  std::filesystem::create_directories(dir.path() / "assets" / "Resources");
  std::filesystem::create_directories(dir.path() / "bin");
  // The assets folder made above is beside "bin", one level over the program, so it must not be
  // picked up. The second program sits a level deeper and finds nothing beside it either.
  EXPECT_EQ(engine::Resources::AssetRootFor(dir.path() / "bin" / "countersteer"), build);
  EXPECT_EQ(engine::Resources::AssetRootFor(dir.path() / "bin" / "tools" / "drivetest"), build);
  std::filesystem::create_directories(dir.path() / "bin" / "assets" / "Resources");
  // Now the folder is right beside the program and wins over the build's.
  EXPECT_EQ(engine::Resources::AssetRootFor(dir.path() / "bin" / "countersteer"), dir.path() / "bin" / "assets");
}
