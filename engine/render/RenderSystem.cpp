#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The rigid body on the component's object or the nearest parent that has one.
const Rigidbody* NearestBody(const Component& component) {
  for (const Transform* t = &component.transform(); t; t = t->parent()) {
    if (const Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Assigns only what differs: assigning a shared pointer costs two atomic counts even when it
// holds the same object.
template <class T>
void Refill(std::shared_ptr<const T>& slot, const std::shared_ptr<T>& value) {
  if (slot.get() != value.get()) slot = value;
}

bool OpaqueOrder(const DrawItem& a, const DrawItem& b) { return a.material->renderQueue < b.material->renderQueue; }

bool TransparentOrder(const DrawItem& a, const DrawItem& b) {
  if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
  return a.viewDepth > b.viewDepth;
}

// A stable sort leaves a list already in order as it is, so the check is all a still scene pays.
// A list that moved a little since the last frame (transparent items as the camera moves) is put
// back in order by moving items up past the ones they now belong before, which allocates
// nothing; one out of order by far goes to the stable sort. Both keep items that compare equal
// in the order they came in, so the result is the same either way.
template <class Less>
void SortIfNeeded(std::vector<DrawItem>& items, Less less) {
  auto first = std::is_sorted_until(items.begin(), items.end(), less);
  if (first == items.end()) return;
  size_t budget = 4 * items.size();
  for (auto it = first; it != items.end(); ++it) {
    if (!less(*it, *(it - 1))) continue;
    DrawItem moving = std::move(*it);
    auto hole = it;
    do {
      *hole = std::move(*(hole - 1));
      --hole;
      if (budget-- == 0) {
        // Put the item back where the walk has got to (the order so far is a stable one).
        *hole = std::move(moving);
        std::stable_sort(items.begin(), items.end(), less);
        return;
      }
    } while (hole != items.begin() && less(moving, *(hole - 1)));
    *hole = std::move(moving);
  }
}

}  // namespace

DrawItem& DrawList::Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                        const std::string& name) {
  bool opaque = material->blendMode == BlendMode::Opaque;
  std::vector<DrawItem>& list = opaque ? *opaque_ : *transparent_;
  size_t& used = opaque ? opaqueUsed_ : transparentUsed_;
  if (used == list.size()) list.emplace_back();
  DrawItem& item = list[used++];
  Refill(item.mesh, mesh);
  Refill(item.material, material);
  if (item.objectName != name) item.objectName = name;
  return item;
}

void DrawList::Move(const Mark& from, const Mat4& correction) {
  for (size_t k = from.opaque; k < opaqueUsed_; ++k) (*opaque_)[k].model = correction * (*opaque_)[k].model;
  for (size_t k = from.transparent; k < transparentUsed_; ++k) {
    (*transparent_)[k].model = correction * (*transparent_)[k].model;
  }
}

void DrawList::Finish() {
  opaque_->resize(opaqueUsed_);
  transparent_->resize(transparentUsed_);
}

void RenderSystem::SetScreenSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void RenderSystem::SetScreenDpi(float dpi) { dpi_ = std::isfinite(dpi) && dpi > 0.0f ? dpi : 0.0f; }

void RenderSystem::SetDisplayModes(std::vector<DisplayMode> modes) {
  displayModes_.clear();
  for (const DisplayMode& m : modes) {
    if (m.width > 0 && m.height > 0) displayModes_.push_back(m);
  }
}

void RenderSystem::SetQualityLevel(int level) { qualityLevel_ = std::clamp(level, Quality::kLowest, Quality::kHighest); }

int Quality::BlurPasses(int passes, int level) {
  if (level <= kLowest) return std::min(passes, 1);
  if (level < kHighest) return std::min(passes, 2);
  return passes;
}

int Quality::ParticleLimit(int limit, int level) {
  if (limit <= 0 || level >= kHighest) return limit;
  int percent = level <= kLowest ? 25 : 50;
  return std::max(1, static_cast<int>(static_cast<int64_t>(limit) * percent / 100));
}

int Quality::Samples(int level) {
  if (level <= kLowest) return 1;
  return level < kHighest ? 2 : 4;
}

void RenderSystem::Add(Camera* camera) {
  AddOnce(cameras_, camera);
  SortCameras();
}
void RenderSystem::Remove(Camera* camera) { Erase(cameras_, camera); }
void RenderSystem::Add(Renderer* renderer) { AddOnce(renderers_, renderer); }
void RenderSystem::Remove(Renderer* renderer) { Erase(renderers_, renderer); }
void RenderSystem::Add(Light* light) { AddOnce(lights_, light); }
void RenderSystem::Remove(Light* light) { Erase(lights_, light); }
void RenderSystem::Add(SceneLighting* settings) {
  // The latest enabled counts: move it to the back.
  Erase(sceneLightings_, settings);
  sceneLightings_.push_back(settings);
}
void RenderSystem::Remove(SceneLighting* settings) { Erase(sceneLightings_, settings); }

void RenderSystem::SortCameras() {
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Light* RenderSystem::sun() const {
  for (Light* light : lights_) {
    if (light->type == LightType::Directional && light->isActiveAndEnabled()) return light;
  }
  return nullptr;
}

SceneLighting* RenderSystem::sceneLighting() const {
  for (auto it = sceneLightings_.rbegin(); it != sceneLightings_.rend(); ++it) {
    if ((*it)->isActiveAndEnabled()) return *it;
  }
  return nullptr;
}

void RenderSystem::Render(World&) { BuildFrame(); }

const Rigidbody* RenderSystem::DrawnBody(const Component& component) {
  // Which body sits above an object changes only with the world's structure; a scene's
  // hundreds of drawn parts would otherwise search their parents' components every frame.
  uint64_t version = component.world().structureVersion();
  if (version != bodiesVersion_) {
    bodies_.clear();
    bodiesVersion_ = version;
  }
  auto [at, added] = bodies_.try_emplace(&component, nullptr);
  if (added) at->second = NearestBody(component);
  const Rigidbody* body = at->second;
  return body && body->enabled() && body->interpolation() == RigidbodyInterpolation::Interpolate ? body : nullptr;
}

Mat4 RenderSystem::DrawCorrection(const Rigidbody& body) {
  // Every part of a car is carried by the same correction: made once a frame.
  for (const auto& [b, correction] : corrections_) {
    if (b == &body) return correction;
  }
  corrections_.emplace_back(&body, body.drawCorrection());
  return corrections_.back().second;
}

void RenderSystem::CollectLights() {
  std::vector<FrameLight>& out = frame_.lights;
  size_t used = 0;
  for (Light* light : lights_) {
    if (light->type == LightType::Directional || !light->isActiveAndEnabled()) continue;
    Vec3 color = Vec3(light->color) * std::max(light->intensity, 0.0f);
    // A lamp without reach or without light lights nothing: it takes no place.
    if (!(light->range > 0.0f) || color == Vec3(0.0f)) continue;
    if (out.size() <= used) out.emplace_back();
    FrameLight& f = out[used++];
    const Transform& t = light->transform();
    f.type = light->type;
    f.position = t.position();
    f.direction = t.forward();
    // A lamp on a body drawn between its physics steps goes where the body is drawn.
    if (const Rigidbody* body = DrawnBody(*light)) {
      Mat4 correction = DrawCorrection(*body);
      f.position = Vec3(correction * Vec4(f.position, 1.0f));
      f.direction = glm::mat3(correction) * f.direction;
    }
    f.color = color;
    f.range = light->range;
    f.spotAngle = std::clamp(light->spotAngle, 0.0f, 179.0f);
    if (f.objectName != light->name()) f.objectName = light->name();
  }
  out.resize(used);
}

void RenderSystem::ChooseLights(CameraPass& pass) {
  // Nearest reach first: how far the camera is from the sphere the lamp lights, 0 inside it.
  lightOrder_.clear();
  for (size_t i = 0; i < frame_.lights.size(); ++i) {
    const FrameLight& l = frame_.lights[i];
    lightOrder_.emplace_back(std::max(glm::length(l.position - pass.position) - l.range, 0.0f), static_cast<int>(i));
  }
  size_t n = std::min(lightOrder_.size(), static_cast<size_t>(kMaxDrawnLights));
  std::partial_sort(lightOrder_.begin(), lightOrder_.begin() + static_cast<std::ptrdiff_t>(n), lightOrder_.end());
  pass.lights.resize(n);
  for (size_t k = 0; k < n; ++k) pass.lights[k] = lightOrder_[k].second;
}

void RenderSystem::BuildFrame() {
  corrections_.clear();
  SortCameras();
  RenderFrame& f = frame_;
  f.width = width_;
  f.height = height_;
  f.samples = Quality::Samples(qualityLevel_);
  const SceneLighting* scene = sceneLighting();
  f.ambient = scene ? Vec3(scene->ambientColor) * std::max(scene->ambientIntensity, 0.0f) : Vec3(ambientLight);
  Light* light = sun();
  f.hasLight = light != nullptr;
  if (light) {
    f.lightDirection = light->transform().forward();
    f.lightColor = Vec3(light->color) * light->intensity * (scene ? std::max(scene->directionalIntensity, 0.0f) : 1.0f);
  } else {
    f.lightColor = Vec3(0.0f);
  }
  CollectLights();
  // Keep the pass vectors' storage from frame to frame.
  size_t used = 0;
  for (Camera* camera : cameras_) {
    if (!camera->isActiveAndEnabled()) continue;
    if (f.passes.size() <= used) f.passes.emplace_back();
    CameraPass& pass = f.passes[used];
    const Transform& t = camera->transform();
    pass.cameraName = camera->name();
    pass.view = camera->worldToCameraMatrix();
    pass.projection = camera->projectionMatrix();
    pass.position = t.position();
    pass.clearColor = camera->backgroundColor;
    pass.clearFlags = camera->clearFlags;
    Vec4 r = glm::clamp(camera->rect, Vec4(0.0f), Vec4(1.0f));
    pass.x = static_cast<int>(r.x * width_);
    pass.y = static_cast<int>(r.y * height_);
    pass.width = std::max(1, std::min(camera->pixelWidth(), width_ - pass.x));
    pass.height = std::max(1, std::min(camera->pixelHeight(), height_ - pass.y));
    BlurEffect* blur = camera->GetComponent<BlurEffect>();
    pass.blur = blur && blur->isActiveAndEnabled() && blur->iterations > 0;
    pass.blurIterations = blur ? Quality::BlurPasses(std::clamp(blur->iterations, 0, 16), qualityLevel_) : 0;
    pass.blurSpread = blur ? std::max(blur->blurSpread, 0.0f) : 0.0f;
    ChooseLights(pass);

    CameraView view;
    view.passIndex = static_cast<int>(used);
    view.position = pass.position;
    view.forward = t.forward();
    view.up = t.up();
    view.right = t.right();
    view.orthographic = camera->orthographic;
    DrawList items(pass.opaque, pass.transparent);
    // A renderer may disable others while collecting; walk a copy.
    collecting_ = renderers_;
    for (Renderer* renderer : collecting_) {
      if (!renderer->isActiveAndEnabled()) continue;
      if ((camera->cullingMask & renderer->layerMaskBit()) == 0) continue;
      DrawList::Mark first = items.mark();
      renderer->Collect(view, items);
      // A body drawn between its physics steps carries its children's drawing with it.
      if (const Rigidbody* body = DrawnBody(*renderer)) items.Move(first, DrawCorrection(*body));
    }
    items.Finish();
    SortIfNeeded(pass.opaque, OpaqueOrder);
    SortIfNeeded(pass.transparent, TransparentOrder);
    ++used;
  }
  f.passes.resize(used);
}

namespace Screen {

int width() {
  World* world = World::CurrentOrNull();
  return world ? world->GetOrCreateSystem<RenderSystem>().screenWidth() : RenderSystem::kDefaultWidth;
}

int height() {
  World* world = World::CurrentOrNull();
  return world ? world->GetOrCreateSystem<RenderSystem>().screenHeight() : RenderSystem::kDefaultHeight;
}

}  // namespace Screen

}  // namespace engine
