#pragma once
// The desktop backend: a real window that shows the frames.

#include <memory>
#include <string>

#include "engine/core/App.h"

namespace engine {

// nullptr with a one-line reason when no window can be opened.
std::unique_ptr<FrameBackend> MakeWindowBackend(const Options& options, std::string& error);

}  // namespace engine
