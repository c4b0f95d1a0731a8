#pragma once
// The frame loop of the program: a backend supplies frames (a window, or nothing when headless)
// and the world ticks once per frame until a limit is reached or the game quits.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/CommandLine.h"

namespace engine {

class World;

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;
  // Handles window and device events; false when the player closed the window.
  virtual bool PollEvents(World& world) = 0;
  // Draws and shows the frame, and waits for the frame cap.
  virtual void Present(World& world) = 0;
  // Length of the frame about to run, in seconds.
  virtual float FrameSeconds() = 0;
  // Saves the last shown frame as PNG; false, with the reason in `why` when given, when there is
  // nothing to save or the file cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& /*file*/, std::string* why = nullptr) {
    if (why) *why = "there is no window";
    return false;
  }
};

// No window, no devices, and a fixed frame of 1/64 s (exact in binary, so runs repeat exactly).
class HeadlessBackend final : public FrameBackend {
 public:
  static constexpr float kFrameSeconds = 1.0f / 64.0f;
  bool PollEvents(World&) override { return true; }
  void Present(World&) override {}
  float FrameSeconds() override { return kFrameSeconds; }
};

// Runs frames until --frames or --seconds is reached, the backend closes or the game quits.
// Returns the process exit code; when it is not 0, `error` (when given) says why on one line.
int RunFrames(World& world, FrameBackend& backend, const Options& options, std::string* error = nullptr);

}  // namespace engine
