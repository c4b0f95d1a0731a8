#pragma once
// Small helpers shared by the engine and game tests.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testsupport {

// Records the lifecycle callbacks of one component as "name:Callback" lines.
class Recorder : public engine::Behaviour {
 public:
  Recorder(std::vector<std::string>* out, std::string label, int order = 0)
      : out_(out), label_(std::move(label)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { out_->push_back(label_ + ":" + what); }
  std::vector<std::string>* out_;
  std::string label_;
  int order_;
};

// Every line that reaches the log output while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetCapture([this](engine::LogType, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::Log::SetCapture(nullptr); }
  bool Contains(std::string_view text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline constexpr float kFrame = 1.0f / 64.0f;

inline void Step(engine::World& world, int frames, float frameSeconds = kFrame) {
  for (int i = 0; i < frames; ++i) world.Tick(frameSeconds);
}

}  // namespace testsupport
