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

}  // namespace

engine::GameObject* CarRigBuilder::CreateNewCar(engine::World& world, engine::GameObject* root) {
  world.BeginBuild();
  // 1.
  if (!root) root = world.CreateObject("Rolvex");
  engine::Transform* rt = &root->transform();
  mrigidbody = root->GetComponent<engine::Rigidbody>();
  if (!mrigidbody) {
    mrigidbody = root->AddComponent<engine::Rigidbody>();
    mrigidbody->SetMass(1000.0f);
    mrigidbody->SetAngularDrag(0.0f);
  }
  // The axles come first: the car body, the drivetrain and the controller read the wheels when
  // they are created.
  axles = GetOrAdd<Axles>(root);
  // 2.
  carDynamics = GetOrAdd<CarDynamics>(root);
  engine::GameObject* cog = Child(root, "COG");
  if (!cog) cog = Placeholder(world, "COG", rt, engine::Vec3(1.0f), engine::Vec3(0.0f));
  centerOfMassObject = cog;
  carDynamics->centerOfMass = &cog->transform();
  carDynamics->centerOfMassObject = cog;
  // 3.
  drivetrain = GetOrAdd<Drivetrain>(root);
  axisCarController = GetOrAdd<AxisCarController>(root);
  // The game's tuning: the built-in setup text, the drift assist and air drag.
  if (!root->GetComponent<Setup>()) root->AddComponent<Setup>()->filePath = Setup::kResourcePath;
  GetOrAdd<Arcader>(root);
  GetOrAdd<AerodynamicResistance>(root);
  root->layer = CarLayers::kCar;

  // 4.
  if (engine::GameObject* body = Child(root, "Body")) {
    bodyDown = body;
    bodyUp = nullptr;
  } else {
    engine::Vec3 down(1.5f, 0.5f, 4.0f);
    engine::Vec3 up(down.x, down.y * 0.666f, down.z * 0.5f);
    bodyDown = Shape(world, engine::PrimitiveType::Cube, "Body", rt, down, engine::Vec3(0.0f), BodyMaterial());
    bodyUp = Shape(world, engine::PrimitiveType::Cube, "Body", rt, up, engine::Vec3(0.0f, (down.y + up.y) / 2.0f, 0.0f),
                   CabinMaterial());
  }

  // 5.
  engine::Vec3 colliderSize(1.5f, 0.5f, 4.0f);
  if (engine::GameObject* collider = Child(root, "Collider");
      collider && collider->GetComponent<engine::BoxCollider>()) {
    mcollider = collider->GetComponent<engine::BoxCollider>();
    boxColliderDown = boxColliderUp = nullptr;
    colliderSize = collider->transform().localScale() * mcollider->size();
  } else if (engine::GameObject* down = Child(root, "ColliderDown");
             down && down->GetComponent<engine::BoxCollider>()) {
    boxColliderDown = down->GetComponent<engine::BoxCollider>();
    colliderSize = down->transform().localScale() * boxColliderDown->size();
    engine::GameObject* upObject = Child(root, "ColliderUp");
    boxColliderUp = upObject ? upObject->GetComponent<engine::BoxCollider>() : nullptr;
  } else {
    engine::Vec3 up(colliderSize.x, colliderSize.y * 0.666f, colliderSize.z * 0.5f);
    boxColliderDown = BoxObject(world, "ColliderDown", rt, colliderSize, engine::Vec3(0.0f), root->layer);
    boxColliderUp = BoxObject(world, "ColliderUp", rt, up, engine::Vec3(0.0f, (colliderSize.y + up.y) / 2.0f, 0.0f),
                              root->layer);
  }

  // 6.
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
      if (!object) object = world.CreateObject(c.name, rt);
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
      model = m;
      if (wheelLayer >= 0) object->layer = wheelLayer;
    }
    built[k] = w;
    wheel = w;
  }
  wheelFL = built[0];
  wheelFR = built[1];
  wheelRL = built[2];
  wheelRR = built[3];
  axles->frontAxle.leftWheel = wheelFL;
  axles->frontAxle.rightWheel = wheelFR;
  axles->rearAxle.leftWheel = wheelRL;
  axles->rearAxle.rightWheel = wheelRR;

  // 7.
  axles->frontAxle.handbrakeFrictionTorque = 0.0f;
  axles->frontAxle.maxSteeringAngle = 33.0f;
  axles->frontAxle.tires = CarDynamics::Tires::competition_front;
  axles->rearAxle.handbrakeFrictionTorque = 1000.0f;
  axles->rearAxle.maxSteeringAngle = 0.0f;
  axles->rearAxle.tires = CarDynamics::Tires::competition_rear;

  // 8.
  axles->SetWheels();
  drivetrain->SetEnabled(true);
  axisCarController->SetEnabled(true);
  world.EndBuild();
  return root;
}

void CarRigBuilder::RegisterPrefab() {
  engine::Prefabs::Register(kPrefabPath, [](engine::World& world) { return CreateNewCar(world); });
}

}  // namespace game
