#pragma once
// Facts about the running program and the machine it runs on.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
namespace Application {

// The persistent data folder: the folder given with --data-dir, else $XDG_DATA_HOME/countersteer
// (an absolute XDG_DATA_HOME only), else $HOME/.local/share/countersteer; the default one is set
// on first use. A folder that is made is made private (0700); an existing one keeps its mode.
// Empty when none is set and neither XDG_DATA_HOME nor HOME is (there is no fallback folder).
const std::filesystem::path& persistentDataPath();
// The folder set so far, without choosing the default one; empty when none is set.
const std::filesystem::path& persistentDataPathIfSet();
// Sets the folder, making it when missing; false (and the path unchanged) when it is not a
// folder and cannot be made.
bool SetPersistentDataPath(const std::filesystem::path& path);
// The default folder from XDG_DATA_HOME or HOME; empty when neither gives one.
std::filesystem::path DefaultDataPath();

// A debug build: Debug builds, or --debug.
bool isDebugBuild();
void SetDebugBuild(bool debug);

bool isHeadless();
void SetHeadless(bool headless);

// The system language from the locale environment (LC_ALL, LC_MESSAGES, LANG): the language part
// of the locale ("ru" for "ru_RU.UTF-8"); "en" when unset or "C"/"POSIX".
std::string systemLanguage();

// Asks the frame loop to stop after this frame.
void Quit();
bool quitRequested();
void ResetQuit();

// Opens an https page in the desktop's browser (xdg-open, started without a shell). Any other
// scheme, or a URL with control characters, is refused.
bool OpenURL(std::string_view url);
bool IsOpenableURL(std::string_view url);

// The operating system's API level; a setting here, since a desktop has none.
int apiLevel();
void SetApiLevel(int level);

// Frame cap in frames per second; 0 or less for none.
int targetFrameRate();
void SetTargetFrameRate(int fps);

const char* version();        // The game's version, "0.1.0"
const char* engineVersion();  // The engine layer's name and version

}  // namespace Application
}  // namespace engine
