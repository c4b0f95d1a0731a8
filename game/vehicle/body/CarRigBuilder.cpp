#include "game/vehicle/body/CarRigBuilder.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/sound/CarSoundSet.h"
#include "game/vehicle/sound/SoundController.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

template <class T>
T* GetOrAdd(engine::GameObject* object) {
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

// A direct child by name, or nullptr.
engine::GameObject* Child(engine::GameObject* root, std::string_view name) {
  for (engine::Transform* t : root->transform().children()) {
    if (t->gameObject()->name == name) return t->gameObject();
  }
  return nullptr;
}

// An empty marker object.
engine::GameObject* Placeholder(engine::World& world, const char* name, engine::Transform* parent,
                                const engine::Vec3& scale, const engine::Vec3& localPosition) {
  engine::GameObject* object = world.CreateObject(name, parent);
  object->transform().SetLocalPosition(localPosition);
  object->transform().SetLocalRotation(engine::Identity());
  object->transform().SetLocalScale(scale);
  return object;
}

// A visible placeholder shape; primitives carry no collider of their own.
engine::GameObject* Shape(engine::World& world, engine::PrimitiveType type, const char* name,
                          engine::Transform* parent, const engine::Vec3& scale, const engine::Vec3& localPosition,
                          const std::shared_ptr<engine::Material>& material) {
  engine::GameObject* object = engine::CreatePrimitive(world, type, name, material);
  object->transform().SetParent(parent, false);
  object->transform().SetLocalPosition(localPosition);
  object->transform().SetLocalRotation(engine::Identity());
  object->transform().SetLocalScale(scale);
  return object;
}

const std::shared_ptr<engine::Material>& BodyMaterial() {
  static const auto m = std::make_shared<engine::Material>("CarBody", engine::Vec4(0.85f, 0.10f, 0.08f, 1.0f));
  return m;
}

const std::shared_ptr<engine::Material>& CabinMaterial() {
  static const auto m = std::make_shared<engine::Material>("CarCabin", engine::Vec4(0.55f, 0.05f, 0.05f, 1.0f));
  return m;
}

const std::shared_ptr<engine::Material>& TyreMaterial() {
  static const auto m = std::make_shared<engine::Material>("CarTyre", engine::Vec4(0.08f, 0.08f, 0.08f, 1.0f));
  return m;
}

engine::BoxCollider* BoxObject(engine::World& world, const char* name, engine::Transform* parent,
                               const engine::Vec3& scale, const engine::Vec3& localPosition, int layer) {
  engine::GameObject* object = Placeholder(world, name, parent, scale, localPosition);
  // The car's colliders share its layer, so its own ground rays look through them.
  object->layer = layer;
  return object->AddComponent<engine::BoxCollider>();
}

engine::Rigidbody* RigidBody(engine::GameObject* root) {
  if (engine::Rigidbody* existing = root->GetComponent<engine::Rigidbody>()) return existing;
  engine::Rigidbody* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetMass(1000.0f);
  rb->SetAngularDrag(0.0f);
  // Drawn between its physics steps: at 60 frames a second over 50 steps it would otherwise stand
  // still one frame in six.
  rb->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  return rb;
}

void CenterOfMassMarker(engine::World& world, engine::GameObject* root, CarDynamics* carDynamics) {
  engine::GameObject* cog = Child(root, "COG");
  if (!cog) cog = Placeholder(world, "COG", &root->transform(), engine::Vec3(1.0f), engine::Vec3(0.0f));
  carDynamics->centerOfMass = &cog->transform();
  carDynamics->centerOfMassObject = cog;
}

// A low box and a cabin half as long on top of it.
void BodyShapes(engine::World& world, engine::GameObject* root) {
  if (Child(root, "Body")) return;
  engine::Transform* rt = &root->transform();
  engine::Vec3 down(1.5f, 0.5f, 4.0f);
  engine::Vec3 up(down.x, down.y * 0.666f, down.z * 0.5f);
  Shape(world, engine::PrimitiveType::Cube, "Body", rt, down, engine::Vec3(0.0f), BodyMaterial());
  Shape(world, engine::PrimitiveType::Cube, "Body", rt, up, engine::Vec3(0.0f, (down.y + up.y) / 2.0f, 0.0f),
        CabinMaterial());
}

// The collider shaped like the body (or the car's own one); returns the size of its lower box,
// which places the wheels.
engine::Vec3 Colliders(engine::World& world, engine::GameObject* root) {
  engine::Vec3 colliderSize(1.5f, 0.5f, 4.0f);
  if (engine::GameObject* collider = Child(root, "Collider");
      collider && collider->GetComponent<engine::BoxCollider>()) {
    return collider->transform().localScale() * collider->GetComponent<engine::BoxCollider>()->size();
  }
  if (engine::GameObject* down = Child(root, "ColliderDown"); down && down->GetComponent<engine::BoxCollider>()) {
    return down->transform().localScale() * down->GetComponent<engine::BoxCollider>()->size();
  }
  engine::Transform* rt = &root->transform();
  engine::Vec3 up(colliderSize.x, colliderSize.y * 0.666f, colliderSize.z * 0.5f);
  BoxObject(world, "ColliderDown", rt, colliderSize, engine::Vec3(0.0f), root->layer);
  BoxObject(world, "ColliderUp", rt, up, engine::Vec3(0.0f, (colliderSize.y + up.y) / 2.0f, 0.0f), root->layer);
  return colliderSize;
}

// The four corner wheels, each with a sphere as its model, wired into the front and rear axles.
void Wheels(engine::World& world, engine::GameObject* root, const engine::Vec3& colliderSize, Axles& axles) {
  struct Corner {
    const char* name;
    const char* modelName;
    WheelPos pos;
    float side;   // -1 left, +1 right
    float end;    // +1 front, -1 rear
  };
  const Corner corners[4] = {{"wheelFL", "modelFL", WheelPos::FRONT_LEFT, -1.0f, 1.0f},
                             {"wheelFR", "modelFR", WheelPos::FRONT_RIGHT, 1.0f, 1.0f},
                             {"wheelRL", "modelRL", WheelPos::REAR_LEFT, -1.0f, -1.0f},
                             {"wheelRR", "modelRR", WheelPos::REAR_RIGHT, 1.0f, -1.0f}};
  Wheel* built[4] = {};
  int wheelLayer = engine::Layers::FromName("Wheel");
  for (int k = 0; k < 4; ++k) {
    const Corner& c = corners[k];
    engine::GameObject* object = Child(root, c.name);
    Wheel* w = object ? object->GetComponent<Wheel>() : nullptr;
    if (!object || !w) {
      if (!object) object = world.CreateObject(c.name, &root->transform());
      w = GetOrAdd<Wheel>(object);
      float x = c.side * (colliderSize.x - w->width) / 2.0f;
      float z = c.end * (colliderSize.z / 2.0f - colliderSize.z / 8.0f);
      object->transform().SetLocalPosition(engine::Vec3(x, -0.1f, z));
      object->transform().SetLocalRotation(engine::Identity());
      w->wheelPos = c.pos;
      w->showForces = false;
      engine::GameObject* m = Child(object, c.modelName);
      if (!m) {
        m = Shape(world, engine::PrimitiveType::Sphere, c.modelName, &object->transform(),
                  engine::Vec3(w->width, 2.0f * w->radius, 2.0f * w->radius), engine::Vec3(0.0f), TyreMaterial());
      }
      w->model = m;
      if (wheelLayer >= 0) object->layer = wheelLayer;
    }
    built[k] = w;
  }
  axles.frontAxle.leftWheel = built[0];
  axles.frontAxle.rightWheel = built[1];
  axles.rearAxle.leftWheel = built[2];
  axles.rearAxle.rightWheel = built[3];
}

// The front axle steers, the rear axle takes the handbrake.
void AxleSettings(Axles& axles) {
  axles.frontAxle.handbrakeFrictionTorque = 0.0f;
  axles.frontAxle.maxSteeringAngle = 33.0f;
  axles.frontAxle.tires = CarDynamics::Tires::competition_front;
  axles.rearAxle.handbrakeFrictionTorque = 1000.0f;
  axles.rearAxle.maxSteeringAngle = 0.0f;
  axles.rearAxle.tires = CarDynamics::Tires::competition_rear;
}

// The car's sounds, made after the axles (one skid loop per wheel): the clips of the car's own
// sound set (the player cars are named after theirs), else the placeholder car's; the engine
// sits behind the front of the body.
void Sounds(engine::World& world, engine::GameObject* root, const engine::Vec3& colliderSize) {
  if (root->GetComponent<SoundController>()) return;
  auto* sound = root->AddComponent<SoundController>();
  if (!CarSoundSets::Apply(*sound, root->name)) CarSoundSets::Apply(*sound, "Rolvex");
  engine::GameObject* place = Child(root, "EnginePosition");
  if (!place) {
    place = Placeholder(world, "EnginePosition", &root->transform(), engine::Vec3(1.0f),
                        engine::Vec3(0.0f, 0.1f, colliderSize.z / 2.0f - 0.8f));
  }
  sound->enginePosition = place;
}

}  // namespace

engine::GameObject* CarRigBuilder::CreateNewCar(engine::World& world, engine::GameObject* root) {
  world.BeginBuild();
  if (!root) root = world.CreateObject("Rolvex");
  RigidBody(root);
  // The axles come first: the car body, the drivetrain and the controller read the wheels when
  // they are created.
  Axles* axles = GetOrAdd<Axles>(root);
  CenterOfMassMarker(world, root, GetOrAdd<CarDynamics>(root));
  Drivetrain* drivetrain = GetOrAdd<Drivetrain>(root);
  AxisCarController* controller = GetOrAdd<AxisCarController>(root);
  // The game's tuning: the built-in setup text, the drift assist and air drag.
  if (!root->GetComponent<Setup>()) root->AddComponent<Setup>()->filePath = Setup::kResourcePath;
  GetOrAdd<Arcader>(root);
  GetOrAdd<AerodynamicResistance>(root);
  root->layer = CarLayers::kCar;
  BodyShapes(world, root);
  engine::Vec3 colliderSize = Colliders(world, root);
  Wheels(world, root, colliderSize, *axles);
  AxleSettings(*axles);
  axles->SetWheels();
  Sounds(world, root, colliderSize);
  drivetrain->SetEnabled(true);
  controller->SetEnabled(true);
  world.EndBuild();
  return root;
}

void CarRigBuilder::RegisterPrefab() {
  engine::Prefabs::Register(kPrefabPath, [](engine::World& world) { return CreateNewCar(world); });
}

}  // namespace game
