#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

Camera* MakeCamera(World& world, const Vec3& position, const Vec3& euler) {
  GameObject* o = world.CreateObject("Camera");
  o->transform().SetPosition(position);
  o->transform().SetEulerAngles(euler);
  return o->AddComponent<Camera>();
}

}  // namespace

// The world is left-handed as seen on screen: x right, y up, z into the screen.
TEST(Camera, SeesTheWorldLeftHandedOnScreen) {
  World world;
  Camera* cam = MakeCamera(world, Vec3(0.0f), Vec3(0.0f));
  struct Case {
    const char* what;
    Vec3 world;
    float x, y, z;  // Expected viewport point
  };
  // A 60 degree vertical field of view: tan(30) = 0.57735 at 1 m ahead reaches the top edge.
  const float t = std::tan(30.0f * Deg2Rad);
  const float aspect = 1280.0f / 720.0f;
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, 0.5f, 10.0f},
      {"right", {t * aspect * 5, 0, 5}, 1.0f, 0.5f, 5.0f},
      {"up", {0, t * 2, 2}, 0.5f, 1.0f, 2.0f},
      {"left and down", {-t * aspect, -t, 2}, 0.25f, 0.25f, 2.0f},
      {"behind", {0, 0, -3}, 0.5f, 0.5f, -3.0f},
  };
  for (const Case& c : cases) {
    Vec3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(v.y, c.y, 1e-4f) << c.what;
    EXPECT_NEAR(v.z, c.z, 1e-4f) << c.what;
  }

  // A yaw of 90 degrees looks along +x: +z is then on the left.
  cam->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  EXPECT_NEAR(cam->WorldToViewportPoint({5, 0, 0}).x, 0.5f, 1e-4f);
  EXPECT_LT(cam->WorldToViewportPoint({5, 0, 1}).x, 0.5f);

  // OpenGL eye space looks down -z.
  Vec4 eye = cam->worldToCameraMatrix() * Vec4(5, 0, 0, 1);
  EXPECT_NEAR(eye.z, -5.0f, 1e-4f);
}

TEST(Camera, ViewportPointsRoundTripInBothProjections) {
  World world;
  Camera* cam = MakeCamera(world, Vec3(3, 8, -12), Vec3(30, 20, 0));
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(2, 1, 5), Vec3(-4, 0.5f, 3)}) {
      Vec3 v = cam->WorldToViewportPoint(p);
      Vec3 back = cam->ViewportToWorldPoint(v);
      EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << (ortho ? "ortho " : "perspective ") << p.x;
      Vec3 s = cam->WorldToScreenPoint(p);
      EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), p), 0.0f, 1e-3f);
    }
  }
  // Orthographic size is half the view's height in metres.
  cam->transform().SetPositionAndRotation(Vec3(0), Identity());
  cam->orthographicSize = 38.0f;
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 38, 10}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(cam->WorldToViewportPoint({0, -19, 10}).y, 0.25f, 1e-5f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World world;
  world.MakeCurrent();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera(world, Vec3(0), Vec3(0));
  Camera* first = MakeCamera(world, Vec3(0), Vec3(0));
  Camera* second = MakeCamera(world, Vec3(0), Vec3(0));
  first->gameObject()->tag = "MainCamera";
  second->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}
