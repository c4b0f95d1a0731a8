/*
 * Keeps a world's string variables in memory and copies them to and from a local folder. Load only
 * marks a request in the shared State; Poller::BeginFrame answers it in a later frame through
 * Finish, which takes in the stored files and raises OnLoadComplete. Save and Write both end in
 * WriteVariables: Save passes the live variables, while Write works from a Target that TargetFor
 * copied beforehand and so needs no State. SetString changes memory alone, so a value reaches the
 * disk with the next save.
 */
#include "game/frame/save/CloudSave.h"

#include <filesystem>
#include <map>
#include <optional>

#include <sys/stat.h>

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
  std::string lastError;  // Why the last save failed
};

// The world's variables, settings and outstanding load.
const WorldLocal<State> cloud;

State& state() { return *cloud; }

std::filesystem::path Folder() { return engine::Application::persistentDataPath() / "cloud"; }

// Why the cloud folder cannot be used, or nothing. A link in its place would send the copy
// outside the data folder, so it is refused, not followed.
std::string FolderProblem(const std::filesystem::path& folder) {
  struct stat st {};
  // lstat looks at the link itself, where stat would report the folder behind it. A missing folder
  // is no problem: a load then finds no variables, and a save makes the folder.
  if (::lstat(folder.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) return folder.string() + " is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  return {};
}

}  // namespace

// The ranges are plain ASCII, so the locale has no say. "best_1" passes; "..", "a/b" and a name of
// 65 characters do not. SetString, Write and the folder scan in Finish share this rule.
bool CloudSave::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Reads nothing yet. With a delay of 2.0 and the clock at 10.0 in frame 100, due is 12.0, and the
// answer comes in the first polled frame after 100 whose clock has reached 12.0. Clearing released
// drops a CompleteHeldLoad made before this request.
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
  // A held load ignores the fail setting, the delay and the frame check; the result given to
  // CompleteHeldLoad decides.
  if (s.hold) {
    if (s.released) Finish(s.releasedSuccess);
    return;
  }
  if (world.time().frameCount > s.requestFrame && engine::Clock::Now() >= s.due) Finish(!s.fail);
}

void CloudSave::Finish(bool success) {
  State& s = state();
  // Cleared before the event is raised, so a listener that calls Load again starts a new request
  // instead of being turned away.
  s.outstanding = false;
  s.released = false;
  if (success) {
    s.variables.clear();
    std::filesystem::path folder = Folder();
    if (std::string problem = FolderProblem(folder); !problem.empty()) {
      BrimbleDebug::LogError("Cloud load failed: " + problem);
      success = false;
    } else {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (!IsValidName(name)) continue;
        // A variable that is a link (to /etc/passwd, say) is not read.
        if (std::optional<std::string> text = engine::Files::ReadAll(entry.path())) {
          s.variables[name] = std::move(*text);
        } else {
          BrimbleDebug::LogWarning("Cloud variable not read: " + entry.path().string() + " is not a readable plain file");
        }
      }
    }
  }
  OnLoadComplete.Raise(success);
}

CloudSave::Target CloudSave::TargetFor(std::string_view name) {
  const State& s = state();
  Target target;
  target.folder = Folder();
  target.fail = s.fail;
  for (const auto& [variable, value] : s.variables) {
    // Write puts this variable in with its new value, so the old one is left out here.
    if (variable != name) target.others.emplace(variable, value);
  }
  target.tempSuffix = engine::Files::PerProcessTempSuffix();
  return target;
}

namespace {

// Writes the variables into the folder; the reason of a failure in `error`.
template <class Variables>
bool WriteVariables(const std::filesystem::path& folder, bool fail, std::string_view tempSuffix,
                    const Variables& variables, std::string& error) {
  error.clear();
  if (fail) {
    error = "the cloud service is set to fail";
    return false;
  }
  if (std::string problem = FolderProblem(folder); !problem.empty()) {
    error = problem;
    return false;
  }
  if (!engine::Files::EnsureFolder(folder)) {
    error = "cannot make the folder " + folder.string();
    return false;
  }
  bool ok = true;
  // One failed file does not stop the others; error then names the last that failed. Files of
  // variables not in the map stay in place.
  for (const auto& [name, value] : variables) {
    // Two programs on one data folder never share a temporary file.
    if (!engine::Files::WriteAtomically(folder / name, value, tempSuffix)) {
      error = "cannot write " + (folder / name).string();
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool CloudSave::Save() {
  State& s = state();
  return WriteVariables(Folder(), s.fail, engine::Files::PerProcessTempSuffix(), s.variables, s.lastError);
}

// Changes neither the variable in memory nor LastError. On success the caller's error text is
// emptied.
bool CloudSave::Write(const Target& target, std::string_view name, std::string_view value, std::string* error) {
  if (!IsValidName(name)) {
    if (error) *error = "not a variable name: " + std::string(name);
    return false;
  }
  // In name order, as Save writes them.
  std::map<std::string_view, std::string_view> variables;
  for (const auto& [variable, text] : target.others) variables.emplace(variable, text);
  variables[name] = value;
  std::string why;
  bool ok = WriteVariables(target.folder, target.fail, target.tempSuffix, variables, why);
  if (error) *error = why;
  return ok;
}

std::string CloudSave::LastError() { return state().lastError; }

std::string CloudSave::GetString(std::string_view name) {
  // A missing variable and one holding empty text look the same to the caller.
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
// A negative delay or NaN becomes 0, as neither is greater than 0.
void CloudSave::SetDelay(double seconds) { state().delay = seconds > 0.0 ? seconds : 0.0; }
void CloudSave::SetHoldLoads(bool hold) { state().hold = hold; }

void CloudSave::CompleteHeldLoad(bool success) {
  State& s = state();
  s.released = true;
  s.releasedSuccess = success;
}

}  // namespace game
