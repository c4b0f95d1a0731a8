/*
 * Keeps scenes in one list searched from the front, so each lookup returns the first match or
 * null. The pointers returned lead into that list and hold only until it grows or is cleared.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <charconv>

namespace engine {

void SceneTable::Register(int number, std::string name, SceneBuilder build) {
  for (SceneInfo& s : scenes_) {
    if (s.number == number) {
      s.name = std::move(name);
      s.build = std::move(build);
      return;
    }
  }
  scenes_.push_back(SceneInfo{number, std::move(name), std::move(build)});
}

const SceneInfo* SceneTable::Find(int number) const {
  for (const SceneInfo& s : scenes_) {
    if (s.number == number) return &s;
  }
  return nullptr;
}

const SceneInfo* SceneTable::Find(std::string_view name) const {
  for (const SceneInfo& s : scenes_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const SceneInfo* SceneTable::Resolve(std::string_view text) const {
  int number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must parse: "12" looks up number 12, while "12a" is looked up as a name.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return Find(number);
  return Find(text);
}

}  // namespace engine
