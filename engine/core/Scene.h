#pragma once
// The scene table: every scene the game can load, by number and by name.
//
// A scene is built by a C++ builder function that creates its objects. Loading a scene destroys
// the objects of the one before it, except those kept across loads, then builds the new one; its
// Awakes all run before any Start. A background load reports progress that parks at 0.9 until
// the caller allows activation.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

struct SceneInfo {
  int number = -1;
  std::string name;
  SceneBuilder build;
};

class SceneTable {
 public:
  // Replaces any scene with the same number.
  void Register(int number, std::string name, SceneBuilder build);
  const SceneInfo* Find(int number) const;
  const SceneInfo* Find(std::string_view name) const;
  // A number ("12") or a name.
  const SceneInfo* Resolve(std::string_view numberOrName) const;
  const std::vector<SceneInfo>& all() const { return scenes_; }
  void Clear() { scenes_.clear(); }

 private:
  std::vector<SceneInfo> scenes_;
};

// A background load in progress.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  int sceneNumber() const { return scene_; }

 private:
  friend class World;
  float progress_ = 0.0f;
  bool done_ = false;
  int scene_ = -1;
  int framesLoading_ = 0;
};

struct ActiveScene {
  int number = -1;
  std::string name;
  int loadCount = 0;  // Increases with every load; tells two loads of one scene apart
};

}  // namespace engine
