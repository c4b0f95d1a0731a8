/*
 * Turns path strings into files under one asset folder, and into game objects through a table of
 * registered factories. File lookups check the text of the path before joining it to the root,
 * which is found on first use and then remembered. Failed lookups return an empty result rather
 * than throwing.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace Resources {

namespace {

std::filesystem::path& rootSlot() {
  static std::filesystem::path root;
  return root;
}

std::filesystem::path FindRoot() {
  // A variable that is set but empty counts as unset. Otherwise the program's own path comes from
  // the Linux /proc link, and the build's folder is used if that cannot be read.
  if (const char* env = std::getenv("COUNTERSTEER_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path(COUNTERSTEER_ASSET_DIR) : AssetRootFor(exe);
}

}  // namespace

const std::filesystem::path& AssetRoot() {
  // An empty slot means not chosen yet, so setting an empty root makes the next call search again.
  if (rootSlot().empty()) rootSlot() = FindRoot();
  return rootSlot();
}

void SetAssetRoot(const std::filesystem::path& root) { rootSlot() = root; }

std::filesystem::path AssetRootFor(const std::filesystem::path& program) {
  // Only the program's own folder and the build's: a folder further up may be one anyone can
  // make, such as the temporary folder a build or a copy of the game sits in.
  std::error_code ec;
  std::filesystem::path beside = program.parent_path() / "assets";
  // Requires Resources inside, so an unrelated assets folder is not taken. An empty program path
  // would make "assets" relative to the working directory, hence the first test.
  if (!program.empty() && std::filesystem::is_directory(beside / "Resources", ec)) return beside;
  return COUNTERSTEER_ASSET_DIR;
}

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // The <= matters for a trailing slash: "a/" moves start to 2, equal to the size, and the empty
  // last part is refused.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> AssetFile(std::string_view relativePath) {
  if (!IsSafeRelativePath(relativePath)) return std::nullopt;
  std::filesystem::path p = AssetRoot() / std::string(relativePath);
  std::error_code ec;
  if (std::filesystem::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

std::optional<std::filesystem::path> Locate(std::string_view path) {
  if (!IsSafeRelativePath(path)) {
    Log::EngineWarning(fmt::format("resource refused: unsafe path \"{}\"", path));
    return std::nullopt;
  }
  // Order is priority: with both r34.txt and r34.csv present, "r34" finds the .txt.
  static const char* const kExtensions[] = {"", ".txt", ".csv", ".xml", ".json", ".bytes"};
  std::filesystem::path base = AssetRoot() / "Resources";
  std::error_code ec;
  for (const char* ext : kExtensions) {
    std::filesystem::path p = base / (std::string(path) + ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file gives an empty string, not nullopt; only a missing or unopenable file gives
  // nullopt.
  text << in.rdbuf();
  return text.str();
}

}  // namespace Resources

namespace Prefabs {
namespace {
std::map<std::string, Factory, std::less<>>& table() {
  static std::map<std::string, Factory, std::less<>> t;
  return t;
}
}  // namespace

// Registering a path again replaces its factory.
void Register(std::string path, Factory factory) { table()[std::move(path)] = std::move(factory); }

bool Has(std::string_view path) { return table().find(path) != table().end(); }

GameObject* Instantiate(std::string_view path, Transform* parent) {
  auto it = table().find(path);
  if (it == table().end()) {
    Log::EngineWarning(fmt::format("prefab refused: nothing registered as \"{}\"", path));
    return nullptr;
  }
  World& world = World::Current();
  world.BeginBuild();
  GameObject* object = it->second(world);
  // Parented inside the batch, with the local pose kept, so the pose the factory set becomes
  // relative to the parent.
  if (object && parent) object->transform().SetParent(parent, false);
  world.EndBuild();
  return object;
}

// Must not be called from within a factory, as it would destroy the function Instantiate is still
// running.
void Clear() { table().clear(); }

}  // namespace Prefabs
}  // namespace engine
