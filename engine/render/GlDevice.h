#pragma once
// The OpenGL 3.3 core device: draws a RenderFrame into an off-screen frame buffer that then
// goes to the window. Keeping the frame off screen lets a screenshot read the last frame after
// it was shown. Needs a current OpenGL context (the window makes it).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // False with a reason when the context lacks what the device needs.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Draws every camera pass of `frame` into the frame buffer, sized width x height pixels.
  void DrawScene(const RenderFrame& frame, int width, int height);
  // Binds the frame buffer for drawing over the scene (the GUI).
  void BindFrame();
  // Copies the frame buffer to the window's back buffer.
  void ShowFrame();
  // The last frame as RGBA rows from the top; false before the first frame.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Target;
  void Resize(int width, int height);
  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<Texture>& texture);
  void DrawItems(const CameraPass& pass, const RenderFrame& frame, const std::vector<DrawItem>& items, bool transparent);
  void BlurPass(const CameraPass& pass);
  void Prune();

  bool ok_ = false;
  std::string error_;
  unsigned meshProgram_ = 0;
  unsigned blurProgram_ = 0;
  unsigned copyProgram_ = 0;
  unsigned emptyVao_ = 0;
  unsigned whiteTexture_ = 0;
  std::unique_ptr<Target> frame_;
  std::unique_ptr<Target> blurA_;
  std::unique_ptr<Target> blurB_;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
};

}  // namespace engine
