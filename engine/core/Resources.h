#pragma once
// Resources by path: text files under assets/Resources/ and prefab factories.
//
// A resource path is relative, uses "/" and names no extension ("CarSetup/r34" finds
// "assets/Resources/CarSetup/r34.txt"). Absolute paths and ".." are refused, so data read from a
// save or a replay can never reach outside the resources.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;
class Transform;

namespace Resources {

// The assets/ folder: COUNTERSTEER_ASSETS, else the one beside the program, else the one of the
// build (the source tree's). Never a folder found further up from the program.
const std::filesystem::path& AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);
// The assets/ folder for a program at this path when COUNTERSTEER_ASSETS is not set.
std::filesystem::path AssetRootFor(const std::filesystem::path& program);

// A relative path of plain names: no root, no "..", no ".", no empty parts, no backslash.
bool IsSafeRelativePath(std::string_view path);

// The file behind a resource path, trying the path as given and then with the known text
// extensions; empty when there is none or the path is unsafe.
std::optional<std::filesystem::path> Locate(std::string_view path);
std::optional<std::string> LoadText(std::string_view path);

// A file under assets/ (tracks/, sounds/, textures/), with the same path rules.
std::optional<std::filesystem::path> AssetFile(std::string_view relativePath);

}  // namespace Resources

// Prefabs are built by C++ factories registered by path ("Prefabs/Cars/Rolvex").
namespace Prefabs {
using Factory = std::function<GameObject*(World& world)>;
void Register(std::string path, Factory factory);
bool Has(std::string_view path);
// Builds the prefab as one batch (every Awake before any Start); nullptr for an unknown path.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
void Clear();
}  // namespace Prefabs

}  // namespace engine
