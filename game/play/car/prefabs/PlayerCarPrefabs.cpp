#include "game/play/car/prefabs/PlayerCarPrefabs.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/frontend/garage/LoadCarColor.h"
#include "game/frontend/garage/LoadLivery.h"
#include "engine/render/LineRenderer.h"
#include "game/play/car/prefabs/CarBodyMesh.h"
#include "game/play/car/prefabs/CarEffects.h"
#include "game/play/car/prefabs/CarMaterials.h"
#include "game/play/car/sensors/AirborneController.h"
#include "game/play/car/sensors/CarEffectPrefabs.h"
#include "game/play/car/sensors/PlayerCollider.h"
#include "game/play/car/sensors/PlayerVibration.h"
#include "game/play/car/sensors/ProximitySensor.h"
#include "game/play/track/rules/EndOfRunRules.h"
#include "game/play/track/rules/ResetCar.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/body/CarRigBuilder.h"

namespace game {

namespace {

using engine::Vec3;

// A livery's piece: a block drawn in one of the nine livery paints.
struct LiveryPart {
  const char* paint;
  BodyBlock block;
};
using Livery = std::vector<LiveryPart>;

// One car's shape: the lower body (also its counted collider) and the cabin on top of it.
struct CarShape {
  Vec3 lower;          // m: width, height, length
  float cabinHeight;   // m
  float cabinLength;   // m, at its foot
  float cabinZ;        // m, centre of the cabin's foot along the car (+ forward)
  float frontInset;    // m: windscreen slope
  float backInset;     // m: rear window slope
  float sideInset;     // m: roof drawn in on each side

  float top() const { return lower.y / 2.0f; }
  float cabinFront() const { return cabinZ + cabinLength / 2.0f; }
  float cabinBack() const { return cabinZ - cabinLength / 2.0f; }
  float cabinWidth() const { return lower.x - 0.1f; }
  BodyBlock Cabin() const {
    return {{0.0f, top() + cabinHeight / 2.0f, cabinZ},
            {cabinWidth(), cabinHeight, cabinLength},
            frontInset,
            backInset,
            sideInset};
  }
};

// --- Livery pieces, laid on the body's surfaces a few millimetres proud of them ---
constexpr float kProud = 0.006f;

// A band along both sides of the lower body, `y` its centre (0 mid-height), from z0 to z1.
void SideBand(Livery& l, const CarShape& s, const char* paint, float y, float height, float z0, float z1) {
  for (float side : {-1.0f, 1.0f}) {
    l.push_back({paint, {{side * (s.lower.x / 2.0f + kProud), y, (z0 + z1) / 2.0f}, {0.012f, height, z1 - z0}}});
  }
}

// A square on both sides of the lower body.
void SidePatch(Livery& l, const CarShape& s, const char* paint, float z, float y, float size) {
  SideBand(l, s, paint, y, size, z - size / 2.0f, z + size / 2.0f);
}

// Two stripes along the hood (front) or the boot (back), `gap` apart.
void LidStripes(Livery& l, const CarShape& s, const char* paint, bool front, float width, float gap) {
  float z0 = front ? s.cabinFront() : -s.lower.z / 2.0f;
  float z1 = front ? s.lower.z / 2.0f : s.cabinBack();
  for (float side : {-1.0f, 1.0f}) {
    l.push_back({paint, {{side * (gap + width) / 2.0f, s.top() + kProud, (z0 + z1) / 2.0f}, {width, 0.012f, z1 - z0}}});
  }
}

// A square on the hood, `z` from the hood's middle.
void HoodPatch(Livery& l, const CarShape& s, const char* paint, float x, float z, float w, float len) {
  float mid = (s.cabinFront() + s.lower.z / 2.0f) / 2.0f;
  l.push_back({paint, {{x, s.top() + kProud, mid + z}, {w, 0.012f, len}}});
}

// The whole hood.
void HoodPanel(Livery& l, const CarShape& s, const char* paint) {
  float len = s.lower.z / 2.0f - s.cabinFront() - 0.05f;
  HoodPatch(l, s, paint, 0.0f, 0.0f, s.lower.x - 0.12f, len);
}

// The roof, or two stripes over it.
void Roof(Livery& l, const CarShape& s, const char* paint, float stripeWidth = 0.0f, float gap = 0.0f) {
  float y = s.top() + s.cabinHeight + kProud;
  float z = s.cabinZ + (s.backInset - s.frontInset) / 2.0f;
  float len = s.cabinLength - s.frontInset - s.backInset - 0.06f;
  if (stripeWidth <= 0.0f) {
    l.push_back({paint, {{0.0f, y, z}, {s.cabinWidth() - 2.0f * s.sideInset - 0.08f, 0.012f, len}}});
    return;
  }
  for (float side : {-1.0f, 1.0f}) {
    l.push_back({paint, {{side * (gap + stripeWidth) / 2.0f, y, z}, {stripeWidth, 0.012f, len}}});
  }
}

// Camouflage: patches of three paints over the sides and the hood.
void Camo(Livery& l, const CarShape& s, const char* a, const char* b, const char* c) {
  const char* paints[3] = {a, b, c};
  float half = s.lower.z / 2.0f;
  for (int k = 0; k < 6; ++k) {
    float z = -half + 0.4f + static_cast<float>(k) * (2.0f * half - 0.8f) / 5.0f;
    SidePatch(l, s, paints[k % 3], z, (k % 2 ? 0.08f : -0.06f), 0.32f + 0.05f * static_cast<float>(k % 3));
  }
  HoodPatch(l, s, paints[0], -0.35f, -0.15f, 0.4f, 0.35f);
  HoodPatch(l, s, paints[1], 0.25f, 0.2f, 0.45f, 0.3f);
  HoodPatch(l, s, paints[2], 0.1f, -0.3f, 0.3f, 0.25f);
}

// A rising sun: a disc drawn as crossed squares, with rays.
void Sun(Livery& l, const CarShape& s, const char* disc, const char* rays, bool onHood) {
  if (onHood) {
    HoodPatch(l, s, disc, 0.0f, 0.0f, 0.5f, 0.36f);
    HoodPatch(l, s, disc, 0.0f, 0.0f, 0.36f, 0.5f);
    for (float x : {-0.55f, 0.55f}) HoodPatch(l, s, rays, x, 0.0f, 0.35f, 0.06f);
    HoodPatch(l, s, rays, 0.0f, -0.38f, 0.06f, 0.2f);
  } else {
    SidePatch(l, s, disc, s.cabinZ, 0.0f, 0.36f);
    SideBand(l, s, rays, 0.0f, 0.05f, s.cabinZ + 0.25f, s.lower.z / 2.0f - 0.2f);
    SideBand(l, s, rays, 0.0f, 0.05f, -s.lower.z / 2.0f + 0.2f, s.cabinZ - 0.25f);
  }
}

struct CarDesign {
  CarShape shape;
  std::vector<BodyBlock> extraBody;  // Spoilers, flares
  Livery liveries[3];
};

CarDesign Design(int car) {
  CarDesign d{};
  CarShape& s = d.shape;
  switch (car) {
    case 0: {  // A light hatchback coupe
      s = {{1.64f, 0.55f, 4.3f}, 0.46f, 2.1f, -0.3f, 0.55f, 0.45f, 0.12f};
      Camo(d.liveries[0], s, "Green", "Grey", "Noir");
      Sun(d.liveries[1], s, "Red", "white", true);
      SideBand(d.liveries[1], s, "white", -0.12f, 0.08f, -1.9f, 1.9f);
      HoodPanel(d.liveries[2], s, "Noir");
      Roof(d.liveries[2], s, "Noir");
      break;
    }
    case 1: {  // A long, low coupe with a wing
      s = {{1.76f, 0.5f, 4.5f}, 0.4f, 1.9f, -0.35f, 0.7f, 0.6f, 0.14f};
      d.extraBody.push_back({{0.0f, s.top() + 0.22f, -s.lower.z / 2.0f + 0.2f}, {1.6f, 0.05f, 0.3f}});
      for (float x : {-0.6f, 0.6f}) d.extraBody.push_back({{x, s.top() + 0.1f, -s.lower.z / 2.0f + 0.2f}, {0.06f, 0.2f, 0.12f}});
      SideBand(d.liveries[0], s, "Red", 0.12f, 0.08f, -2.1f, 2.1f);
      SideBand(d.liveries[0], s, "Yellow", 0.02f, 0.08f, -2.1f, 2.1f);
      SideBand(d.liveries[0], s, "Green", -0.08f, 0.08f, -2.1f, 2.1f);
      Sun(d.liveries[1], s, "Red", "white", false);
      LidStripes(d.liveries[1], s, "white", true, 0.12f, 0.0f);
      LidStripes(d.liveries[2], s, "white", true, 0.18f, 0.12f);
      LidStripes(d.liveries[2], s, "white", false, 0.18f, 0.12f);
      Roof(d.liveries[2], s, "white", 0.18f, 0.12f);
      break;
    }
    case 2: {  // A boxy sedan
      s = {{1.66f, 0.6f, 4.3f}, 0.48f, 2.2f, -0.2f, 0.42f, 0.32f, 0.08f};
      SideBand(d.liveries[0], s, "Blue", 0.1f, 0.05f, -2.0f, 2.0f);
      SideBand(d.liveries[0], s, "Noir", 0.04f, 0.05f, -2.0f, 2.0f);
      SideBand(d.liveries[0], s, "Red", -0.02f, 0.05f, -2.0f, 2.0f);
      LidStripes(d.liveries[1], s, "Blue", true, 0.1f, 0.05f);
      SideBand(d.liveries[1], s, "Red", -0.2f, 0.14f, -2.0f, 2.0f);
      SideBand(d.liveries[2], s, "Grey", -0.17f, 0.24f, -2.1f, 2.1f);
      SideBand(d.liveries[2], s, "Blue", 0.0f, 0.06f, -2.1f, 2.1f);
      break;
    }
    case 3: {  // A wedge coupe with a long hood
      s = {{1.7f, 0.55f, 4.5f}, 0.42f, 1.9f, -0.45f, 0.62f, 0.5f, 0.12f};
      SidePatch(d.liveries[0], s, "Pink", 1.2f, 0.0f, 0.4f);
      SidePatch(d.liveries[0], s, "Yellow", 0.6f, 0.05f, 0.3f);
      SidePatch(d.liveries[0], s, "Pink", -1.1f, -0.02f, 0.35f);
      SideBand(d.liveries[0], s, "Yellow", -0.2f, 0.08f, -2.2f, 2.2f);
      Sun(d.liveries[1], s, "Red", "white", true);
      SidePatch(d.liveries[1], s, "Red", s.cabinZ, 0.0f, 0.3f);
      Camo(d.liveries[2], s, "Grey", "Noir", "white");
      break;
    }
    case 4: {  // A square-cut seventies sedan
      s = {{1.68f, 0.6f, 4.4f}, 0.5f, 2.1f, -0.2f, 0.35f, 0.35f, 0.06f};
      SideBand(d.liveries[0], s, "white", -0.15f, 0.3f, -2.12f, 2.12f);
      SideBand(d.liveries[1], s, "Red", 0.1f, 0.06f, -2.0f, 2.0f);
      SideBand(d.liveries[1], s, "Orange", 0.03f, 0.06f, -2.0f, 2.0f);
      SideBand(d.liveries[1], s, "Yellow", -0.04f, 0.06f, -2.0f, 2.0f);
      Camo(d.liveries[2], s, "Green", "Noir", "Yellow");
      break;
    }
    default: {  // A tall minivan
      s = {{1.72f, 0.55f, 4.5f}, 0.85f, 3.7f, -0.35f, 0.7f, 0.06f, 0.06f};
      for (int k = 0; k < 5; ++k) {
        SidePatch(d.liveries[0], s, "Pink", -1.8f + 0.8f * static_cast<float>(k), (k % 2) ? 0.1f : -0.1f, 0.18f);
      }
      Roof(d.liveries[0], s, "Pink", 0.2f, 0.5f);
      SideBand(d.liveries[1], s, "Blue", 0.12f, 0.06f, -2.2f, 2.2f);
      SideBand(d.liveries[1], s, "Blue", 0.0f, 0.06f, -2.2f, 2.2f);
      SideBand(d.liveries[2], s, "Orange", 0.0f, 0.32f, -1.9f, 1.2f);
      SideBand(d.liveries[2], s, "Yellow", 0.0f, 0.08f, -1.9f, 1.2f);
      SidePatch(d.liveries[2], s, "Green", 1.6f, 0.05f, 0.25f);
      break;
    }
  }
  return d;
}

// The dark parts: a band of glass round the cabin, the bumpers, a grille and the lamps.
std::vector<BodyBlock> MiscBlocks(const CarShape& s) {
  std::vector<BodyBlock> blocks;
  // The glass: the middle of the cabin's height, a centimetre proud of it.
  const float from = 0.3f, to = 0.85f;
  float zf = s.cabinFront() - from * s.frontInset + 0.01f;
  float zb = s.cabinBack() + from * s.backInset - 0.01f;
  float w = s.cabinWidth() - 2.0f * from * s.sideInset + 0.02f;
  float h = (to - from) * s.cabinHeight;
  blocks.push_back({{0.0f, s.top() + (from + to) / 2.0f * s.cabinHeight, (zf + zb) / 2.0f},
                    {w, h, zf - zb},
                    (to - from) * s.frontInset,
                    (to - from) * s.backInset,
                    (to - from) * s.sideInset});
  float half = s.lower.z / 2.0f;
  for (float end : {-1.0f, 1.0f}) {
    blocks.push_back({{0.0f, -s.lower.y / 2.0f + 0.1f, end * (half + 0.03f)}, {s.lower.x + 0.02f, 0.16f, 0.08f}});
  }
  blocks.push_back({{0.0f, 0.05f, half + 0.005f}, {0.6f, 0.14f, 0.02f}});
  return blocks;
}

engine::GameObject* Child(engine::World& world, const char* name, engine::GameObject* parent, Vec3 at = Vec3(0.0f)) {
  engine::GameObject* o = world.CreateObject(name, &parent->transform());
  o->transform().SetLocalPosition(at);
  return o;
}

engine::MeshRenderer* Drawn(engine::GameObject* o, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material) {
  o->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return r;
}

engine::BoxCollider* Box(engine::World& world, const char* name, engine::GameObject* root, Vec3 center, Vec3 size) {
  engine::GameObject* o = Child(world, name, root, center);
  o->tag = "Car";
  o->layer = CarLayers::kCar;
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  return box;
}

const std::shared_ptr<engine::Material>& SkidmarkPaint() {
  static const auto m = [] {
    auto paint = std::make_shared<engine::Material>("Skidmarks", engine::Vec4(0.05f, 0.05f, 0.05f, 0.8f));
    paint->blendMode = engine::BlendMode::Transparent;
    paint->lit = false;
    return paint;
  }();
  return m;
}

void BodyTree(engine::World& world, engine::GameObject* root, const CarDesign& d, const char* name,
              bool withSkidmarks = true) {
  const CarShape& s = d.shape;
  engine::GameObject* body = Child(world, "Body", root);
  engine::GameObject* mesh = Child(world, "Mesh", body);
  std::vector<BodyBlock> shell = {{{0.0f, 0.0f, 0.0f}, s.lower}, s.Cabin()};
  shell.insert(shell.end(), d.extraBody.begin(), d.extraBody.end());
  engine::GameObject* paint = Child(world, "Body", mesh);
  // The manager gives the painted body its white base; until then it draws in the default.
  Drawn(paint, BuildBodyMesh(std::string(name) + "Body", shell), nullptr);
  paint->AddComponent<LoadCarColor>();
  Drawn(Child(world, "Misc", mesh), BuildBodyMesh(std::string(name) + "Misc", MiscBlocks(s)),
        CarMaterials::LiveryPaint("Noir"));

  engine::GameObject* liveries = Child(world, "Liveries", body);
  for (int k = 0; k < 3; ++k) {
    engine::GameObject* livery = Child(world, ("Livery" + std::to_string(k + 1)).c_str(), liveries);
    // One drawn piece per paint.
    std::map<std::string, std::vector<BodyBlock>> byPaint;
    for (const LiveryPart& part : d.liveries[k]) byPaint[part.paint].push_back(part.block);
    for (const auto& [paintName, blocks] : byPaint) {
      Drawn(Child(world, paintName.c_str(), livery), BuildBodyMesh(paintName, blocks), CarMaterials::LiveryPaint(paintName));
    }
  }
  liveries->AddComponent<LoadLivery>();

  engine::GameObject* wheels = Child(world, "Wheels", body);
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    if (!withSkidmarks) {
      Child(world, wheel, wheels);
      continue;
    }
    // A short dark trail behind each tyre; its paint is what a ghost tints.
    auto* trail = Child(world, "Skidmarks", Child(world, wheel, wheels))->AddComponent<engine::TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.25f;
    trail->startWidth = 0.18f;
    trail->endWidth = 0.06f;
    trail->startColor = engine::Vec4(1.0f, 1.0f, 1.0f, 0.3f);
    trail->endColor = engine::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    trail->SetSharedMaterial(SkidmarkPaint());
  }
}

// Degrees down from level: the lamps sit about 0.65 m over the road.
constexpr float kHeadlightPitch = 4.0f;

engine::GameObject* BuildCar(engine::World& world, int car) {
  const CarDesign d = Design(car);
  const CarShape& s = d.shape;
  const char* name = PlayerCarPrefabs::kNames[static_cast<size_t>(car)];
  world.BeginBuild();
  engine::GameObject* root = world.CreateObject(name);
  // The counted body box, whose size places the wheels, and the cabin box.
  Box(world, "Collider", root, Vec3(0.0f), s.lower);
  // The cabin box keeps to the cabin's lower half metre: a tall cabin's box would make the body
  // harder to turn than the setup text's inertia allows for.
  BodyBlock cabin = s.Cabin();
  float wallHeight = std::min(cabin.size.y, 0.5f);
  Box(world, "ColliderWall", root, {cabin.center.x, s.top() + wallHeight / 2.0f, cabin.center.z},
      {cabin.size.x, wallHeight, cabin.size.z - cabin.topFrontInset});
  BodyTree(world, root, d, name);
  Child(world, "Information", root);
  Child(world, "CameraTarget", root, {0.0f, 0.5f, 0.0f});
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject* lamp = Child(world, side < 0.0f ? "HeadlightL" : "HeadlightR", root,
                                     {side * (s.lower.x / 2.0f - 0.3f), 0.1f, s.lower.z / 2.0f});
    // Aimed down the road, the brightest of the beam about 10 m ahead.
    lamp->transform().SetLocalEulerAngles({kHeadlightPitch, 0.0f, 0.0f});
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Spot;
    light->color = engine::Vec4(1.0f, 0.95f, 0.82f, 1.0f);
    light->intensity = 1.1f;
    light->range = 40.0f;
    light->spotAngle = 50.0f;
    // Night events switch them on.
    light->SetEnabled(false);
  }
  CarRigBuilder::CreateNewCar(world, root);
  // The car's sensors and the rules that watch it.
  root->AddComponent<PlayerCollider>();
  root->AddComponent<PlayerVibration>();
  root->AddComponent<AirborneController>();
  root->AddComponent<ResetCar>();
  root->AddComponent<FallingOutOfLevel>();
  // The near-miss trigger: a few metres round the car, on a layer that meets near-miss objects only.
  ProximitySensor::SetUpLayers();
  engine::GameObject* proximity = Child(world, "ProximitySensor", root);
  proximity->layer = ProximitySensor::kSensorLayer;
  auto* reach = proximity->AddComponent<engine::SphereCollider>();
  reach->SetRadius(std::max(s.lower.x, s.lower.z) * 0.5f + 2.5f);
  reach->SetTrigger(true);
  proximity->AddComponent<ProximitySensor>();
  CarEffects::Add(world, root, s.lower);
  world.EndBuild();
  return root;
}

}  // namespace

void PlayerCarPrefabs::Register() {
  CarMaterials::Register();
  CarEffectPrefabs::Register();
  for (int car = 0; car < static_cast<int>(kNames.size()); ++car) {
    engine::Prefabs::Register(std::string("Prefabs/Cars/") + kNames[static_cast<size_t>(car)],
                              [car](engine::World& world) { return BuildCar(world, car); });
  }
}

engine::GameObject* PlayerCarPrefabs::Build(engine::World& world, int car) {
  if (car < 0 || car >= static_cast<int>(kNames.size())) return nullptr;
  return BuildCar(world, car);
}

engine::GameObject* PlayerCarPrefabs::BuildModelOnly(engine::World& world, int car, const char* objectName) {
  if (car < 0 || car >= static_cast<int>(kNames.size())) return nullptr;
  CarMaterials::Register();
  const CarDesign d = Design(car);
  const CarShape& s = d.shape;
  world.BeginBuild();
  engine::GameObject* root = world.CreateObject(objectName);
  BodyTree(world, root, d, kNames[static_cast<size_t>(car)], false);
  // The wheels where the rig would put them: under the body's corners.
  engine::Transform* wheels = root->transform().Find("Body/Wheels");
  const float x = s.lower.x / 2.0f - 0.12f;
  const float z = s.lower.z / 2.0f - 0.75f;
  const Vec3 corners[4] = {{-x, -s.lower.y / 2.0f, z}, {x, -s.lower.y / 2.0f, z}, {-x, -s.lower.y / 2.0f, -z},
                           {x, -s.lower.y / 2.0f, -z}};
  for (size_t k = 0; k < 4 && wheels; ++k) {
    engine::GameObject* wheel = wheels->children()[k]->gameObject();
    wheel->transform().SetLocalPosition(corners[k]);
    engine::GameObject* tyre = engine::CreatePrimitive(world, engine::PrimitiveType::Cylinder, "model",
                                                       engine::Materials::Find("Materials/NoirLegacy"));
    tyre->transform().SetParent(&wheel->transform(), false);
    tyre->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    tyre->transform().SetLocalScale({0.62f, 0.11f, 0.62f});
  }
  world.EndBuild();
  return root;
}

}  // namespace game
