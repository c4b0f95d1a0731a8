/*
 * Assembles the main camera object from a placement: it copies the height and offsets into the
 * follow camera, sets the rotation once and hands the effects to the quality settings.
 */
#include "game/play/camera/MainCameraRig.h"

#include "engine/render/PostEffects.h"
#include "game/play/camera/CameraFollowIsometric.h"
#include "game/play/camera/CameraQualitySettings.h"

namespace game {

engine::GameObject* MainCameraRig::Build(engine::World& world, const MainCameraPlacement& placement) {
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  auto* follow = camera->AddComponent<CameraFollowIsometric>();
  follow->distance = placement.height;
  follow->xOffset = placement.x;
  follow->zOffset = -placement.back;
  // The view direction is the camera's offset negated. The default height of 30 and back of 19
  // look down at about 58 degrees.
  camera->transform().SetRotation(placement.rotation
                                      ? engine::Euler(*placement.rotation)
                                      : engine::LookRotation(engine::Vec3(-placement.x, -placement.height, placement.back)));
  auto* quality = camera->AddComponent<CameraQualitySettings>();
  // LoadSettings reaches these two through the handles, but looks up colour grading on the main
  // camera itself.
  quality->ambientOcclusion = camera->AddComponent<engine::AmbientOcclusionEffect>();
  quality->bloom = camera->AddComponent<engine::BloomEffect>();
  camera->AddComponent<engine::ColorGradingEffect>();
  return camera;
}

}  // namespace game
