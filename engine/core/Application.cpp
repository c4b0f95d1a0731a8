/*
 * Keeps the program-wide settings in one state object made on first use, and wraps the few things
 * asked of the system: the data folder, the locale and opening a web page. The data folder is
 * chosen lazily: the first request without one set falls back to the environment and goes through
 * the same setter as an explicit choice. Quitting is only a flag here, which the frame loop has to
 * poll.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"

// POSIX leaves it to the program to declare this; it is passed on so xdg-open inherits the
// environment.
extern char** environ;

namespace engine {
namespace Application {

namespace {
struct State {
  std::filesystem::path dataPath;
  bool warnedNoDataPath = false;
#ifdef NDEBUG
  bool debug = false;
#else
  bool debug = true;
#endif
  bool headless = false;
  bool quit = false;
  int apiLevel = 30;
  int targetFrameRate = -1;
};
State& state() {
  static State s;
  return s;
}

// The data folder: an existing one is used as it is (it may be a link the player made, and its
// mode is the player's); only a folder made here is made private.
bool UseDataFolder(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // Missing parents get the ordinary mode; only the last folder is made private. An error here
  // needs no check, since mkdir then fails too.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (::mkdir(path.c_str(), 0700) == 0) {
    // Private whatever the umask; opened without following, so only the folder just made changes.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      ::fchmod(fd, 0700);
      ::close(fd);
    }
  }
  // Asked again instead of trusting mkdir's result, so a folder that another process made in the
  // meantime still counts.
  return std::filesystem::is_directory(path, ec);
}
}  // namespace

std::filesystem::path DefaultDataPath() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "countersteer";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "countersteer";
  }
  return {};
}

// A failed attempt leaves the path empty, so the next call tries again and warns again; only the
// warning about the missing variables is given once. The result refers to the shared state, so a
// later SetPersistentDataPath changes what the caller sees through it.
const std::filesystem::path& persistentDataPath() {
  State& s = state();
  if (s.dataPath.empty()) {
    std::filesystem::path path = DefaultDataPath();
    if (path.empty()) {
      if (!s.warnedNoDataPath) Log::EngineWarning("no data folder: neither XDG_DATA_HOME nor HOME is set");
      s.warnedNoDataPath = true;
    } else if (!SetPersistentDataPath(path)) {
      Log::EngineWarning(fmt::format("cannot create the data folder {}", path.string()));
    }
  }
  return s.dataPath;
}

const std::filesystem::path& persistentDataPathIfSet() { return state().dataPath; }

bool SetPersistentDataPath(const std::filesystem::path& path) {
  if (path.empty() || !UseDataFolder(path)) return false;
  std::error_code ec;
  // Made absolute so that a later change of working directory does not move the folder; if that
  // fails, the path is kept as given.
  state().dataPath = std::filesystem::absolute(path, ec);
  if (ec) state().dataPath = path;
  return true;
}

bool isDebugBuild() { return state().debug; }
void SetDebugBuild(bool debug) { state().debug = debug; }
bool isHeadless() { return state().headless; }
void SetHeadless(bool headless) { state().headless = headless; }

std::string systemLanguage() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The first variable that is set and not empty decides, even if a later one names another
  // language.
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale(value);
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
    // "pt_BR.UTF-8" is cut at the underscore to "pt"; a name with none of these marks is kept
    // whole.
    size_t cut = locale.find_first_of("_.@");
    std::string lang = locale.substr(0, cut);
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lang.empty() ? "en" : lang;
  }
  return "en";
}

void Quit() { state().quit = true; }
bool quitRequested() { return state().quit; }
void ResetQuit() { state().quit = false; }

bool IsOpenableURL(std::string_view url) {
  if (url.rfind("https://", 0) != 0 || url.size() <= 8) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    // The limit 0x21 rejects the space as well as control characters. The unsigned cast above
    // matters: bytes from 0x80 up could otherwise be negative and be refused here.
    if (u < 0x21 || u == 0x7f) return false;
  }
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    Log::EngineWarning(fmt::format("refused to open \"{}\": only https pages are opened", url));
    return false;
  }
  if (state().headless) {
    Log::Engine(fmt::format("open url (headless, not opened): {}", url));
    return true;
  }
  // A copy, because argv needs writable, null-terminated text and a string_view promises neither.
  std::string arg(url);
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, not -1. Success means that the launcher started,
  // not that a page was shown.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::EngineWarning("cannot start xdg-open");
    return false;
  }
  // xdg-open hands the page to the browser and exits; reap it off the main thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

int apiLevel() { return state().apiLevel; }
void SetApiLevel(int level) { state().apiLevel = level; }
int targetFrameRate() { return state().targetFrameRate; }
void SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }

const char* version() { return "0.1.0"; }
const char* engineVersion() { return "countersteer-engine 0.1"; }

}  // namespace Application
}  // namespace engine
