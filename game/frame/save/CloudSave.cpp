#include "game/frame/save/CloudSave.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/Files.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

namespace {

struct State {
  std::map<std::string, std::string, std::less<>> variables;
  bool fail = false;
  double delay = 0.0;
  bool hold = false;
  bool outstanding = false;
  bool released = false;
  bool releasedSuccess = false;
  int64_t requestFrame = 0;
  double due = 0.0;
};

// The world's variables, settings and outstanding load.
const WorldLocal<State> cloud;

State& state() { return *cloud; }

std::filesystem::path Folder() { return engine::Application::persistentDataPath() / "cloud"; }

}  // namespace

bool CloudSave::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

void CloudSave::Load() {
  State& s = state();
  engine::World& world = engine::World::Current();
  world.GetOrCreateSystem<Poller>();
  if (s.outstanding) return;  // The answer to the load already asked for serves this one too
  s.outstanding = true;
  s.released = false;
  s.requestFrame = world.time().frameCount;
  s.due = engine::Clock::Now() + s.delay;
}

void CloudSave::Poller::BeginFrame(engine::World& world) {
  State& s = cloud.in(world);
  if (!s.outstanding) return;
  if (s.hold) {
    if (s.released) Finish(s.releasedSuccess);
    return;
  }
  if (world.time().frameCount > s.requestFrame && engine::Clock::Now() >= s.due) Finish(!s.fail);
}

void CloudSave::Finish(bool success) {
  State& s = state();
  s.outstanding = false;
  s.released = false;
  if (success) {
    s.variables.clear();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
      std::string name = entry.path().filename().string();
      if (!entry.is_regular_file(ec) || !IsValidName(name)) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      s.variables[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  OnLoadComplete.Raise(success);
}

bool CloudSave::Save() {
  State& s = state();
  if (s.fail) {
    BrimbleDebug::LogWarning("Cloud save failed (the cloud service is set to fail)");
    return false;
  }
  std::filesystem::path folder = Folder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  bool ok = true;
  for (const auto& [name, value] : s.variables) {
    if (!engine::Files::WriteAtomically(folder / name, value)) {
      BrimbleDebug::LogError("Cloud save failed: cannot write " + (folder / name).string());
      ok = false;
    }
  }
  return ok;
}

std::string CloudSave::GetString(std::string_view name) {
  State& s = state();
  auto it = s.variables.find(name);
  return it == s.variables.end() ? std::string() : it->second;
}

void CloudSave::SetString(std::string_view name, std::string_view value) {
  if (!IsValidName(name)) {
    BrimbleDebug::LogWarning("Cloud variable refused: \"" + std::string(name) + "\"");
    return;
  }
  state().variables[std::string(name)] = std::string(value);
}

void CloudSave::SetFail(bool fail) { state().fail = fail; }
void CloudSave::SetDelay(double seconds) { state().delay = seconds > 0.0 ? seconds : 0.0; }
void CloudSave::SetHoldLoads(bool hold) { state().hold = hold; }

void CloudSave::CompleteHeldLoad(bool success) {
  State& s = state();
  s.released = true;
  s.releasedSuccess = success;
}

}  // namespace game
