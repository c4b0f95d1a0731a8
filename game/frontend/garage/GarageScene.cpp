/*
 * Puts the garage together in one call: text, camera, light, floor, models, rows, and input. The
 * models are built before the rows, and the rows before the event system, which needs the control
 * that the row builder returns. The picture itself is fixed here; what changes later is driven by
 * the rows.
 */
#include "game/frontend/garage/GarageScene.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/garage/GarageRows.h"
#include "game/frontend/menu/MenuNavigation.h"

namespace game {

void BuildGarageScene(engine::World& world) {
  // A text object that already exists is kept, so a second one is made neither here nor on a later
  // visit.
  if (!Localization::i) BuildTextObject(world);

  // A fixed camera on the model, from the front left and a little above.
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->backgroundColor = engine::Vec4(0.10f, 0.11f, 0.14f, 1.0f);
  cam->fieldOfView = 40.0f;
  camera->transform().SetPosition({-4.6f, 2.4f, 5.4f});
  // Turned only after it is placed, since the direction to the target depends on where the camera
  // stands.
  camera->transform().LookAt({0.0f, -0.2f, 0.0f});

  engine::GameObject* sun = world.CreateObject("Directional Light");
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
  sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});

  auto floorPaint = std::make_shared<engine::Material>("GarageFloor", engine::Vec4(0.32f, 0.33f, 0.36f, 1.0f));
  engine::GameObject* floor = engine::CreatePrimitive(world, engine::PrimitiveType::Cylinder, "Floor", floorPaint);
  floor->transform().SetPosition({0.0f, -0.95f, 0.0f});
  floor->transform().SetLocalScale({7.0f, 0.05f, 7.0f});

  engine::GameObject* stand = world.CreateObject("Models");
  BuildGarageModels(world, &stand->transform());

  // The rows in a panel at the foot of the screen.
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  // The panel is 860 by 300 and the rows' layout inside it 780 by 250, which leaves 80 units of
  // width and 50 of height as a border.
  engine::RectTransform* panel = engine::CreateUiObject(world, "Rows", &canvas->transform(), {860.0f, 300.0f},
                                                        {0.0f, -370.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = engine::Vec4(0.08f, 0.10f, 0.16f, 0.85f);
  engine::GameObject* first = BuildCarSelectRows(world, &panel->transform());

  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  // Selection starts on the car row, so a pad or keyboard has a control to move from.
  events->firstSelectedGameObject = first;
  // Leaving the garage (cancel: back to the overworld).
  world.CreateObject("GarageNavigation")->AddComponent<GarageMenuNavigation>();
}

}  // namespace game
