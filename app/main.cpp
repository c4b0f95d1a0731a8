// countersteer: the game. `countersteer --help` lists the flags (engine/core/CommandLine.cpp).

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Window.h"
#include "game/scenes/SceneList.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "countersteer: %s\n", message.c_str());
  return 2;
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

  if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile)) {
    return Fail("cannot write the log file " + options.logFile);
  }
  engine::Log::SetEcho(false);
  if (options.debug) engine::Application::SetDebugBuild(true);
  engine::Application::SetHeadless(options.headless);
  if (!options.dataDir.empty() && !engine::Application::SetPersistentDataPath(options.dataDir)) {
    return Fail("cannot use the data folder " + options.dataDir);
  }
  if (!options.inputFile.empty()) {
    if (std::FILE* f = std::fopen(options.inputFile.c_str(), "rb")) {
      std::fclose(f);
    } else {
      return Fail("cannot read the input file " + options.inputFile);
    }
  }

  auto prefs = engine::MakeSqlitePreferences(engine::Application::persistentDataPath() / "prefs.sqlite3");
  if (!prefs) return Fail("cannot open the preferences store in " + engine::Application::persistentDataPath().string());
  engine::Preferences::Use(std::move(prefs));

  engine::World world;
  // Sound plays on the real device only in a window; headless it renders into the loopback.
  engine::AudioSystem::SetUseDevice(!options.headless);
  const auto& audio = world.GetOrCreateSystem<engine::AudioSystem>();
  if (!options.headless && (!audio.available() || audio.loopback())) {
    std::fprintf(stderr, "countersteer: no sound device; the game runs silent\n");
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
  int code = engine::RunFrames(world, *backend, options);
  engine::Preferences::Save();
  engine::Log::CloseFile();
  return code;
}
