/*
 * Hangs the tyre, brake and shadow effects on a car whose wheels are already in place. The wheels
 * are looked up by name to find where the tyres meet the road, and those positions then place the
 * trails, the smoke and the shadow; the body size stands in when no wheel is found. The mark and
 * shadow paints are built once and shared between cars, while the brake paint is made per car.
 */
#include "game/play/car/prefabs/CarEffects.h"

#include <cmath>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/play/effects/TyreEffectPrefabs.h"
#include "game/play/effects/Smoke.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/effects/BlobShadowController.h"
#include "game/vehicle/effects/BrakeLights.h"
#include "game/vehicle/effects/Skidmarks.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

using engine::Vec3;
using engine::Vec4;

engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent, Vec3 at) {
  engine::GameObject* o = world.CreateObject(name, &parent->transform());
  o->transform().SetLocalPosition(at);
  return o;
}

// Vertex colours carry the marks' darkness and fade.
const std::shared_ptr<engine::Material>& MarkPaint() {
  static const auto m = [] {
    auto paint = std::make_shared<engine::Material>("SkidmarkMesh", Vec4(1.0f));
    paint->blendMode = engine::BlendMode::Transparent;
    paint->lit = false;
    return paint;
  }();
  return m;
}

// A dark blot, darkest under the middle of the car, gone at the edge.
const std::shared_ptr<engine::Material>& ShadowPaint() {
  static const auto m = [] {
    constexpr int kSize = 32;
    auto picture = std::make_shared<engine::Texture>(kSize, kSize, Vec4(0.0f));
    picture->name = "BlobShadow";
    picture->wrapMode = engine::TextureWrap::Clamp;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres are mapped to -1..1, so column 0 gives -0.969 and column 31 gives 0.969,
        // which keeps the blot symmetric.
        float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        // Opacity falls from 0.6 at the centre through 0.45 at half radius to 0 at the rim.
        // Without the test the corners, where r exceeds 1, would get negative alpha.
        picture->SetPixel(x, y, Vec4(0.0f, 0.0f, 0.0f, r >= 1.0f ? 0.0f : 0.6f * (1.0f - r * r)));
      }
    }
    // A see-through material standing in for the projector's look.
    auto paint = std::make_shared<engine::Material>("Transparent/Diffuse", Vec4(1.0f));
    paint->mainTexture = picture;
    paint->blendMode = engine::BlendMode::Transparent;
    paint->lit = false;
    return paint;
  }();
  return m;
}

void SkidMarks(engine::World& world, engine::GameObject* root) {
  engine::GameObject* o = Child(world, "Skidmarks", root, Vec3(0.0f));
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>("Skidmarks");
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(MarkPaint());
  auto* marks = o->AddComponent<Skidmarks>();
  marks->maxMarks = 2048;
  TyreEffectPrefabs::BuildSkidSmoke(world)->transform().SetParent(&o->transform(), false);
  // The car's dynamics must already be on the root to be given these marks; without them the
  // object is still built, but nothing is linked here.
  if (CarDynamics* dynamics = root->GetComponent<CarDynamics>()) dynamics->skidmarks = marks;
}

void BrakeLamps(engine::World& world, engine::GameObject* root, const Vec3& size) {
  // Each car its own paint, so one car's brake never lights another's lamps.
  auto paint = std::make_shared<engine::Material>("BrakeLight", Vec4(0.45f, 0.02f, 0.02f, 1.0f));
  paint->lit = false;
  paint->SetFloat("_Intensity", CarEffects::kBrakeLightGlow);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject* lamp = engine::CreatePrimitive(world, engine::PrimitiveType::Cube,
                                                       side < 0.0f ? "BrakeLightL" : "BrakeLightR", paint);
    lamp->transform().SetParent(&root->transform(), false);
    // For a body 1.64 m wide and 4.3 m long the lamps sit at x = ±0.54 and z = -2.17. Being 0.06 m
    // deep, they sink 1 cm into the tail and stand 5 cm out of it.
    lamp->transform().SetLocalPosition({side * (size.x / 2.0f - 0.28f), 0.08f, -size.z / 2.0f - 0.02f});
    lamp->transform().SetLocalScale({0.36f, 0.12f, 0.06f});
  }
  // This is the same material both lamps draw with, so one change to it shows on the pair.
  root->AddComponent<BrakeLights>()->brakeLights = paint;
}

void BlobShadow(engine::World& world, engine::GameObject* root, const Vec3& size, float groundBelow) {
  engine::GameObject* holder = Child(world, "BlobShadow", root, Vec3(0.0f, BlobShadowController::kHeight, 0.0f));
  holder->AddComponent<BlobShadowController>();
  // Looking straight down with the car's forward as its up turns the holder's z towards the ground
  // and its y along the car. The quad's offset and scale below rely on these axes.
  holder->transform().SetRotation(engine::LookRotation(-engine::Vectors::up, root->transform().forward()));
  engine::GameObject* quad = engine::CreatePrimitive(world, engine::PrimitiveType::Quad, "Shadow", ShadowPaint());
  quad->transform().SetParent(&holder->transform(), false);
  // Down the holder's view, just above the ground; the quad's face looks back up at the camera.
  quad->transform().SetLocalPosition({0.0f, 0.0f, BlobShadowController::kHeight + groundBelow});
  // Width goes to x and length to y because of the holder's turn; the extra 0.6 m lets the soft
  // edge reach 0.3 m past the body on every side.
  quad->transform().SetLocalScale({size.x + 0.6f, size.z + 0.6f, 1.0f});
}

}  // namespace

void CarEffects::Add(engine::World& world, engine::GameObject* root, const Vec3& size) {
  TyreEffectPrefabs::Register();
  // The tyres' footprints: the trails follow them, the smoke sits between the rear ones.
  float rearZ = -size.z / 2.0f, groundBelow = size.y;
  // The rear wheels come last on purpose of the loop below: the last wheel found decides the
  // ground distance.
  const char* wheels[4][2] = {{"wheelFL", "Body/Wheels/WheelFL"}, {"wheelFR", "Body/Wheels/WheelFR"},
                              {"wheelRL", "Body/Wheels/WheelRL"}, {"wheelRR", "Body/Wheels/WheelRR"}};
  for (const auto& [physics, drawn] : wheels) {
    engine::Transform* w = root->transform().Find(physics);
    engine::Transform* trail = root->transform().Find(drawn);
    const Wheel* wheel = w ? w->gameObject()->GetComponent<Wheel>() : nullptr;
    // A wheel lacking its physics part or its drawn part is passed over, leaving the values found
    // so far, or the body-size defaults, in force.
    if (!wheel || !trail) continue;
    // The wheel hangs about half its travel below its mount at rest.
    Vec3 at = w->localPosition() - Vec3(0.0f, wheel->radius + wheel->suspensionTravel / 2.0f, 0.0f);
    trail->SetLocalPosition(at + Vec3(0.0f, 0.03f, 0.0f));
    // A mount 0.2 m below the root with a 0.3 m radius and 0.2 m travel puts the footprint at y =
    // -0.6, so the ground is 0.6 m down. The smoke then sits at 1.2 - 0.6 = 0.6, which is 1.2 m
    // over the road.
    groundBelow = -at.y;
    if (!wheel->IsFront()) rearZ = at.z;
  }
  SkidMarks(world, root);
  // High enough that the camera-facing puffs stay above the road.
  engine::GameObject* smoke = Child(world, "Smoke", root, Vec3(0.0f, 1.2f - groundBelow, rearZ));
  smoke->AddComponent<Smoke>();
  BrakeLamps(world, root, size);
  // The 4 cm taken off lifts the shadow clear of the road surface, so the two don't fight for the
  // same depth.
  BlobShadow(world, root, size, groundBelow - 0.04f);
  root->AddComponent<ForceFeedback>();
}

}  // namespace game
