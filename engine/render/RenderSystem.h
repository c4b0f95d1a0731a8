#pragma once
// The render system: every camera, renderer and light of a world, and the frame they describe.
//
// Each frame, after LateUpdate (System::Render), the system turns the enabled cameras and
// renderers into a RenderFrame: one pass per camera, by camera depth, each with the draw items
// that camera sees. The frame is plain data that holds its meshes and materials, so it stays
// valid after the frame's destroys. The window's OpenGL device draws it when the frame is shown;
// headless runs have no device (the null renderer), so the same scenes run and the frame can be
// read by tests, but nothing is drawn.
//
// Handedness: the world is left-handed as seen on screen (x right, y up, z into the screen).
// Cameras look along their +z. Only the view matrices built here flip z for OpenGL.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class Renderer;
class Rigidbody;

// Point and spot lights one camera draws at most; the rest of a busy scene's lamps go unlit
// for that camera (the nearest ones are drawn).
inline constexpr int kMaxDrawnLights = 8;

enum class CameraClearFlags {
  SolidColor,  // Clears colour and depth to the camera's background colour
  Depth,       // Clears depth only: draws over the cameras before it
  Nothing,
};

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  Mat4 model{1.0f};          // Local to world
  float viewDepth = 0.0f;    // m along the camera's forward; sorts transparent items
  std::string objectName;    // The drawing object's name, for tests and debugging
};

// What one camera draws.
struct CameraPass {
  std::string cameraName;
  Mat4 view{1.0f};             // World to OpenGL eye space (looking down -z)
  Mat4 projection{1.0f};
  Vec3 position{0.0f};
  Vec4 clearColor{0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int x = 0, y = 0, width = 0, height = 0;   // Viewport in pixels, origin bottom left
  bool blur = false;
  int blurIterations = 0;
  float blurSpread = 0.0f;
  std::vector<DrawItem> opaque;        // Any order (depth-tested)
  std::vector<DrawItem> transparent;   // Back to front
  // The frame's point and spot lights this camera draws (indices into RenderFrame::lights): at
  // most kMaxDrawnLights, those whose reach comes nearest the camera first.
  std::vector<int> lights;
};

// A point or spot light as drawn this frame, in world space.
struct FrameLight {
  LightType type = LightType::Point;
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};   // Where a spot shines: its object's forward
  Vec3 color{0.0f};                   // Colour times intensity
  float range = 0.0f;                 // m
  float spotAngle = 0.0f;             // Degrees, the whole cone
  std::string objectName;
};

// The graphics quality levels, 0 (low) to 2 (high), and what each costs the renderer.
namespace Quality {
inline constexpr int kLowest = 0;
inline constexpr int kHighest = 2;
// Blur passes a camera effect set to `passes` makes: at most 1 at low, 2 at medium, as set at high.
int BlurPasses(int passes, int level);
// Live particles a system limited to `limit` keeps: 25 %, 50 % or 100 % of it (at least one of
// a limit above 0).
int ParticleLimit(int limit, int level);
// Samples per pixel of the drawn picture: 1 (no multisampling), 2 or 4.
int Samples(int level);
}  // namespace Quality

// A size the display can be set to.
struct DisplayMode {
  int width = 0;
  int height = 0;
  bool operator==(const DisplayMode&) const = default;
};

struct RenderFrame {
  int width = 0, height = 0;           // Screen pixels
  int samples = 1;                     // Multisampling of the picture (Quality::Samples)
  bool hasLight = false;
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // World direction the light travels
  Vec3 lightColor{0.0f};                   // Colour times intensity
  Vec3 ambient{0.0f};                      // Colour times intensity
  std::vector<FrameLight> lights;          // Every enabled point and spot light that lights anything
  std::vector<CameraPass> passes;
};

// The draw items of one camera pass while renderers add them. The pass keeps its items from
// frame to frame: a slot filled again with the same mesh, material and name keeps them as they
// are, so a scene that holds still costs no reference counting, no copies and (below) no sort.
class DrawList {
 public:
  DrawList(std::vector<DrawItem>& opaque, std::vector<DrawItem>& transparent)
      : opaque_(&opaque), transparent_(&transparent) {}
  // The next item of the kind `material` draws as, holding `mesh`, `material` and `name`; the
  // caller sets its model matrix and view depth.
  DrawItem& Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                const std::string& name);
  // Drops the slots this frame did not fill.
  void Finish();
  // How many items of each kind are filled so far; `Move` applies `correction` (on the left) to
  // the model of every item filled since `from`.
  struct Mark {
    size_t opaque = 0, transparent = 0;
  };
  Mark mark() const { return {opaqueUsed_, transparentUsed_}; }
  void Move(const Mark& from, const Mat4& correction);

 private:
  std::vector<DrawItem>* opaque_;
  std::vector<DrawItem>* transparent_;
  size_t opaqueUsed_ = 0, transparentUsed_ = 0;
};

// The camera a renderer is being collected for.
struct CameraView {
  int passIndex = 0;
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  bool orthographic = false;
};

class RenderSystem final : public System {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // --- Scene lighting ---
  // Added to every lit surface, unless the scene has a SceneLighting enabled.
  Vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

  // --- Screen ---
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  void SetScreenSize(int width, int height);      // The window's drawable size; clamped to >= 1
  // Pixels per inch of the display the window is on; 0 when unknown (headless, or the system
  // does not say).
  float screenDpi() const { return dpi_; }
  void SetScreenDpi(float dpi);                   // Anything not a positive number is unknown
  // The display's modes as sizes, as the window's system reports them (in its order: a size
  // offered at two refresh rates is listed twice); none when headless.
  const std::vector<DisplayMode>& displayModes() const { return displayModes_; }
  void SetDisplayModes(std::vector<DisplayMode> modes);

  // --- Quality ---
  // The graphics quality level, 0..2 (high until set): blur passes, particle budgets and
  // multisampling follow it from the next frame.
  int qualityLevel() const { return qualityLevel_; }
  void SetQualityLevel(int level);                // Clamped to 0..2

  // --- Registration (components call these from OnEnable and OnDisable) ---
  void Add(Camera* camera);
  void Remove(Camera* camera);
  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  void Add(Light* light);
  void Remove(Light* light);
  void Add(SceneLighting* settings);
  void Remove(SceneLighting* settings);
  const std::vector<Camera*>& cameras() const { return cameras_; }   // By depth (at each frame), then age
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  // The light drawing uses: the first enabled directional light.
  Light* sun() const;
  // The scene's light settings drawing uses: the last enabled, or none.
  SceneLighting* sceneLighting() const;

  // The frame built this frame (after LateUpdate); empty before the first frame.
  const RenderFrame& frame() const { return frame_; }
  void BuildFrame();

  void Render(World& world) override;

 private:
  void SortCameras();
  // The rigid body whose object carries the component (its own or the nearest parent's), when
  // that body is drawn interpolated; and the move from where it is to where it is drawn.
  const Rigidbody* DrawnBody(const Component& component);
  Mat4 DrawCorrection(const Rigidbody& body);
  void CollectLights();
  void ChooseLights(CameraPass& pass);
  std::vector<Renderer*> collecting_;   // The renderers being collected, on a copy
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = 0.0f;
  int qualityLevel_ = Quality::kHighest;
  std::vector<DisplayMode> displayModes_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<SceneLighting*> sceneLightings_;
  std::vector<std::pair<float, int>> lightOrder_;   // Reach distance and index, while choosing
  // The nearest body above each drawn component, as found at the world's structure version.
  std::unordered_map<const Component*, const Rigidbody*> bodies_;
  uint64_t bodiesVersion_ = 0;
  std::vector<std::pair<const Rigidbody*, Mat4>> corrections_;   // This frame's, by body
  RenderFrame frame_;
};

// The screen of the current world, in pixels.
namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace engine
