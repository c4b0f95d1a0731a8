/*
 * Turns a camera's settings and transform into a viewport size and matrices, and converts points
 * between world, viewport and screen. An enabled camera is registered with the world's
 * RenderSystem, and main and allCameras search that list. Projection and point conversions share
 * pixelWidth and pixelHeight, so they agree on the same rounded viewport.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::OnEnable() {
  system_ = &world().GetOrCreateSystem<RenderSystem>();
  system_->Add(this);
}

void Camera::OnDisable() {
  if (system_) system_->Remove(this);
}

int Camera::pixelWidth() const {
  int screen = world().GetOrCreateSystem<RenderSystem>().screenWidth();
  // At least 1, so aspect never divides by zero, even for an empty rect. Half of a 1281 pixel
  // screen is 640.5 and rounds to 641.
  return std::max(1, static_cast<int>(std::lround(Clamp01(rect.z) * screen)));
}

int Camera::pixelHeight() const {
  int screen = world().GetOrCreateSystem<RenderSystem>().screenHeight();
  return std::max(1, static_cast<int>(std::lround(Clamp01(rect.w) * screen)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Built from position and rotation alone, so scale on the object does not stretch the view.
  Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The world is left-handed; OpenGL's eye space looks down -z. Flipping z is the one place
  // handedness is dealt with.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  // A near plane at 0, or a far plane not beyond it, would make the matrix degenerate, so both are
  // pushed apart here.
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(Clamp(fieldOfView, 1e-3f, 179.0f) * Deg2Rad, aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * worldToCameraMatrix() * Vec4(world, 1.0f);
  // In perspective w is 0 in the plane through the camera, and dividing by it must be avoided.
  // Behind the camera w is negative and x and y come out mirrored; the negative z returned tells
  // such points apart.
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  Vec2 ndc = Vec2(clip) / w;
  float z = glm::dot(world - transform().position(), transform().forward());
  return Vec3((ndc + 1.0f) * 0.5f, z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 v = WorldToViewportPoint(world);
  const RenderSystem& rs = this->world().GetOrCreateSystem<RenderSystem>();
  float x0 = rect.x * rs.screenWidth(), y0 = rect.y * rs.screenHeight();
  return Vec3(x0 + v.x * pixelWidth(), y0 + v.y * pixelHeight(), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  Vec2 ndc = Vec2(viewport) * 2.0f - 1.0f;
  // With a 60 degree view and z = 10 the half height is about 5.77, so the top edge of the
  // viewport lies 5.77 m above the centre. In perspective, z = 0 gives the camera's own position.
  float halfH = orthographic ? orthographicSize : viewport.z * std::tan(fieldOfView * Deg2Rad * 0.5f);
  Vec3 local(ndc.x * halfH * aspect(), ndc.y * halfH, viewport.z);
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const RenderSystem& rs = world().GetOrCreateSystem<RenderSystem>();
  // Reverses WorldToScreenPoint: the viewport's corner is taken off before dividing by its size.
  float x0 = rect.x * rs.screenWidth(), y0 = rect.y * rs.screenHeight();
  return ViewportToWorldPoint(Vec3((screen.x - x0) / pixelWidth(), (screen.y - y0) / pixelHeight(), screen.z));
}

Camera* Camera::main() {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  for (Camera* c : world->GetOrCreateSystem<RenderSystem>().cameras()) {
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  World* world = World::CurrentOrNull();
  if (!world) return out;
  for (Camera* c : world->GetOrCreateSystem<RenderSystem>().cameras()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

}  // namespace engine
