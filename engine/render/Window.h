#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context that shows the frames.
//
// Each frame it polls SDL's events (every one goes to the world's systems; focus and minimise
// become the application focus and pause events; closing the window stops the loop), runs on
// the real clock, draws the render system's frame and the GUI's draw data, shows them, and
// waits for Application::targetFrameRate when one is set. Destroy it before the world it drew.

#include <memory>
#include <string>

#include "engine/core/App.h"

namespace engine {

struct WindowSettings {
  int width = 1280;          // Pixels
  int height = 720;
  bool fullscreen = false;   // Desktop-sized borderless
  bool vsync = true;         // Wait for the display's refresh when showing a frame
  bool hidden = false;       // No visible window (benchmarks)
  bool fixedFrame = false;   // Every frame 1/64 s of game time, no frame cap (repeatable checks)
};

// nullptr with a one-line reason when no window can be opened.
std::unique_ptr<FrameBackend> MakeWindowBackend(const Options& options, std::string& error);
std::unique_ptr<FrameBackend> MakeWindowBackend(const WindowSettings& settings, std::string& error);

}  // namespace engine
