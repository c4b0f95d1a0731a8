#pragma once
// The OpenGL 3.3 core device: draws a RenderFrame straight into the window's back buffer, or,
// when a picture is wanted for a screenshot, or a camera blurs what it sees (a pass over the
// whole picture) and the frame is not multisampled, into an off-screen frame buffer that then
// goes to the window. A multisampled frame is drawn into a multisampled buffer, made when a frame
// first draws something and again only when the sample count or the size changes, and resolved
// into the window (or into the off-screen frame when that is drawn). Needs a current OpenGL
// context (the window makes it).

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

  // Draws every camera pass of `frame`, width x height pixels: off screen when `offScreen` or
  // when a pass blurs a picture that is not multisampled, else into the window.
  void DrawScene(const RenderFrame& frame, int width, int height, bool offScreen = false);
  // Binds what the scene was drawn into, for drawing over it (the GUI).
  void BindFrame();
  // Brings an off-screen frame to the window's back buffer (nothing to do otherwise).
  void ShowFrame();
  // The last off-screen frame as RGBA rows from the top; false when the last frame went
  // straight to the window, or before the first frame.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  bool drewOffScreen() const { return offScreen_; }
  // Samples per pixel of the last frame (1: not multisampled, as is a frame that draws nothing
  // but clears).
  int samples() const { return samples_; }
  // How often the multisampled buffer was made (it is made again only on a change).
  int multisampleBuilds() const { return multisampleBuilds_; }

  // The GUI font atlas as a one-channel texture, read as white with the atlas as alpha (as an
  // RGBA copy would, at a quarter of the memory); uploaded again when the atlas is rebuilt.
  // The atlas keeps the texture's name and drops its own pixels. False, with the texture as it
  // was, when the atlas cannot give its pixels now (inside another world's GUI frame).
  bool UploadFontAtlas();

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Target;
  struct MultisampleTarget;
  // `samples` is the quality's count (at 1 the multisampled buffer goes); the multisampled
  // buffer is made when this frame is `multisampled`.
  void Resize(int width, int height, bool offScreen, bool blur, int samples, bool multisampled);
  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  unsigned TextureFor(const std::shared_ptr<Texture>& texture);
  void SetLamps(const CameraPass& pass, const RenderFrame& frame);
  void DrawItems(const CameraPass& pass, const RenderFrame& frame, const std::vector<DrawItem>& items, bool transparent);
  void BlurPass(const CameraPass& pass, unsigned picture);
  // The blur's programs, compiled when a camera first blurs (most screens never do); false,
  // said once, when they cannot be made: the picture is then drawn unblurred.
  bool BlurReady();
  void Prune();

  bool ok_ = false;
  std::string error_;
  unsigned meshProgram_ = 0;
  unsigned blurProgram_ = 0;
  unsigned copyProgram_ = 0;
  bool blurFailed_ = false;
  unsigned emptyVao_ = 0;
  unsigned whiteTexture_ = 0;
  std::unique_ptr<Target> frame_;
  std::unique_ptr<Target> blurA_;
  std::unique_ptr<Target> blurB_;
  std::unique_ptr<MultisampleTarget> multisample_;
  int maxSamples_ = 1;
  unsigned fontTexture_ = 0;
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  bool offScreen_ = false;   // The last frame was drawn off screen
  bool resolveToWindow_ = true;   // Until the window refuses a multisampled picture
  bool resolveChecked_ = false;   // The window took one
  int samples_ = 1;
  int multisampleBuilds_ = 0;
  std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<uint64_t, std::unique_ptr<GpuTexture>> textures_;
};

}  // namespace engine
