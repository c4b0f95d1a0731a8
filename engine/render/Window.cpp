#include "engine/render/Window.h"

namespace engine {

std::unique_ptr<FrameBackend> MakeWindowBackend(const Options&, std::string& error) {
  error = "this build cannot open a window yet; run with --headless";
  return nullptr;
}

}  // namespace engine
