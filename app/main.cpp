// countersteer: the game. `countersteer --help` lists the flags (engine/core/CommandLine.cpp).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Window.h"
#include "game/scenes/SceneList.h"

namespace {

// Every failure of the program: one line on stderr, exit code 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "countersteer: %s\n", engine::PrintableLine(message).c_str());
  return 2;
}

std::string Reason() { return std::strerror(errno); }

// The input timeline must be a file that can be read (a pipe will do; a folder will not).
bool CheckInputFile(const std::string& file, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = "the input file " + file + " is a folder";
    return false;
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    error = "cannot read the input file " + file + ": " + Reason();
    return false;
  }
  std::fclose(f);
  return true;
}

// A screenshot or a recorded sound is written at the end of the run; a name that can never be
// written is refused before the game starts.
bool CheckOutputFile(const std::string& file, const char* what, std::string& error) {
  std::error_code ec;
  std::filesystem::path path(file);
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (std::filesystem::is_directory(path, ec)) {
    error = std::string("cannot save the ") + what + " " + file + ": it is a folder";
  } else if (!std::filesystem::is_directory(folder, ec)) {
    error = std::string("cannot save the ") + what + " " + file + ": there is no folder " + folder.string();
  } else {
    return true;
  }
  return false;
}

// The recorded mix as WAV in `file`, and the voices that sounded in `file` + ".voices".
bool WriteSound(const std::string& file, const engine::AudioSystem& audio) {
  std::string voices;
  for (const std::string& line : audio.voiceLog()) voices += line + "\n";
  return engine::WavFile::Write(file, audio.captured(), 2, engine::AudioSystem::kSampleRate) &&
         engine::Files::WriteAtomically(file + ".voices", voices);
}

// The scene table by rising number, one "NUMBER NAME" a line.
int ListScenes() {
  engine::SceneTable table;
  game::RegisterScenes(table);
  std::vector<const engine::SceneInfo*> scenes;
  for (const engine::SceneInfo& s : table.all()) scenes.push_back(&s);
  std::sort(scenes.begin(), scenes.end(), [](auto* a, auto* b) { return a->number < b->number; });
  for (const engine::SceneInfo* s : scenes) std::printf("%d %s\n", s->number, s->name.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Options options;
  std::string error;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!engine::ParseCommandLine(args, options, error)) return Fail(error);
  if (options.help) {
    std::fputs(engine::Usage(), stdout);
    return 0;
  }
  if (options.listScenes) return ListScenes();

  if (options.headless && !options.screenshotFile.empty()) {
    return Fail("--screenshot needs a window: there is no frame to save with --headless");
  }
  // What is only read is checked first, so a start that fails makes no folder.
  if (options.scene) {
    engine::SceneTable table;
    game::RegisterScenes(table);
    if (!table.Resolve(*options.scene)) return Fail("unknown scene \"" + *options.scene + "\"");
  }
  if (!options.inputFile.empty() && !CheckInputFile(options.inputFile, error)) return Fail(error);
  if (!options.screenshotFile.empty() && !CheckOutputFile(options.screenshotFile, "screenshot", error)) return Fail(error);
  if (!options.audioFile.empty() && !CheckOutputFile(options.audioFile, "sound", error)) return Fail(error);
  const std::filesystem::path assets = engine::Resources::AssetRoot();
  if (std::error_code ec; !std::filesystem::is_directory(assets / "Resources", ec)) {
    return Fail("no game assets in " + assets.string() + " (a Resources folder is missing)");
  }

  // A log that fails before the frame loop starts stops the program once the first scene is up
  // (its line is the first that must reach the file), with that one line; one that fails later
  // is reported at once and the game plays on.
  struct LogFailure {
    bool running = false;
    std::string line;
  };
  auto logFailure = std::make_shared<LogFailure>();
  if (!options.logFile.empty()) {
    std::string why;
    if (!engine::Log::OpenFile(options.logFile, &why)) return Fail("cannot write the log file " + options.logFile + ": " + why);
    engine::Log::SetFileFailureHandler([file = options.logFile, logFailure](std::string_view reason) {
      logFailure->line = "cannot write the log file " + file + ": " + std::string(reason);
      if (logFailure->running) Fail(logFailure->line + "; the game plays on, its log lines are lost");
    });
  }

  std::filesystem::path dataDir = options.dataDir;
  if (dataDir.empty()) {
    dataDir = engine::Application::DefaultDataPath();
    if (dataDir.empty()) {
      return Fail("no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir DIR");
    }
  }
  if (!engine::Application::SetPersistentDataPath(dataDir)) {
    return Fail("cannot use the data folder " + dataDir.string() + ": it is not a folder and cannot be made");
  }

  engine::Log::SetEcho(false);
  if (options.debug) engine::Application::SetDebugBuild(true);
  engine::Application::SetHeadless(options.headless);

  auto prefs = engine::MakeSqlitePreferences(engine::Application::persistentDataPath() / "prefs.sqlite3", &error);
  if (!prefs) return Fail("cannot use the preferences store: " + error);
  engine::Preferences::Use(std::move(prefs));

  engine::World world;
  // Sound plays on the real device only in a window; headless, or recorded with --audio, it
  // renders into the loopback.
  const bool recordSound = !options.audioFile.empty();
  engine::AudioSystem::SetUseDevice(!options.headless && !recordSound);
  auto& audio = world.GetOrCreateSystem<engine::AudioSystem>();
  if (!options.headless && !recordSound && (!audio.available() || audio.loopback())) {
    std::fprintf(stderr, "countersteer: no sound device; the game runs silent\n");
  }
  if (recordSound) {
    if (!audio.loopback()) return Fail("cannot record the sound: there is no offline sound renderer");
    audio.SetCapture(true);
    audio.SetVoiceLog(0.25);
  }
  game::Install(world, options);
  // The timeline names the game's actions, so it is read once the game's controls are in.
  auto& input = world.GetOrCreateSystem<engine::InputSystem>();
  if (!options.inputFile.empty() && !input.LoadScript(options.inputFile, error)) return Fail(error);

  const engine::SceneInfo* first = world.scenes().Find(0);
  if (options.scene) {
    first = world.scenes().Resolve(*options.scene);
    if (!first) return Fail("unknown scene \"" + *options.scene + "\"");
  }
  if (!first) return Fail("the scene table has no boot scene");

  std::unique_ptr<engine::FrameBackend> backend;
  if (options.headless) {
    backend = std::make_unique<engine::HeadlessBackend>();
  } else {
    backend = engine::MakeWindowBackend(options, error);
    if (!backend) return Fail(error);
  }

  world.LoadSceneNow(first->number);
  game::AfterFirstScene(world);
  if (engine::Log::FileFailed()) return Fail(logFailure->line);
  logFailure->running = true;
  int code = engine::RunFrames(world, *backend, options, &error);
  if (code != 0) Fail(error);
  if (recordSound && !WriteSound(options.audioFile, audio)) {
    code = Fail("cannot write the sound " + options.audioFile);
  }
  if (!engine::Preferences::Save()) {
    code = Fail("the preferences store could not be written; this run's changes are lost: " +
                engine::Preferences::LastError());
  }
  // A log that lost lines during the run was reported when it happened; the run is not clean.
  if (!engine::Log::CloseFile() && code == 0) code = 2;
  return code;
}
