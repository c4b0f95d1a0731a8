#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/scenes/SceneList.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

std::vector<std::string> Names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const DrawItem& i : items) out.push_back(i.objectName);
  return out;
}

bool Has(const std::vector<DrawItem>& items, const std::string& name) {
  auto names = Names(items);
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The headless run of the render-test scene builds the same frame a window would draw.
TEST(RenderFrame, RenderTestSceneDescribesWhatTheCameraDraws) {
  World world;
  game::RegisterScenes(world.scenes());
  ASSERT_TRUE(world.LoadSceneNow(world.scenes().Resolve("render-test")->number));
  testsupport::Step(world, 30);

  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();
  EXPECT_EQ(f.width, 1280);
  EXPECT_EQ(f.height, 720);
  EXPECT_TRUE(f.hasLight);
  ASSERT_EQ(f.passes.size(), 1u);
  const CameraPass& pass = f.passes[0];
  EXPECT_EQ(pass.cameraName, "Main Camera");
  EXPECT_EQ(pass.clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(pass.width, 1280);
  for (const char* name : {"Ground", "Red Box", "Green Box", "Yellow Box", "Runner"}) {
    EXPECT_TRUE(Has(pass.opaque, name)) << name;
  }
  // The trail (on the runner) and the sparks blend, so they come after the opaque meshes.
  EXPECT_TRUE(Has(pass.transparent, "Runner"));
  EXPECT_TRUE(Has(pass.transparent, "Sparks"));

  // The camera looks at the red box: its centre projects to the middle of the screen.
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  Vec3 v = cam->WorldToViewportPoint(world.Find("Red Box")->transform().position());
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
}

TEST(RenderFrame, SortsPassesAndItemsAndSkipsWhatIsOff) {
  World world;
  auto glass = std::make_shared<Material>("Glass");
  glass->blendMode = BlendMode::Transparent;
  GameObject* camA = world.CreateObject("A");
  camA->AddComponent<Camera>()->depth = 5.0f;
  GameObject* camB = world.CreateObject("B");
  Camera* b = camB->AddComponent<Camera>();
  b->depth = -1.0f;
  b->cullingMask = ~(1u << 8);
  b->clearFlags = CameraClearFlags::Depth;

  GameObject* near = CreatePrimitive(world, PrimitiveType::Quad, "Near", glass);
  near->transform().SetPosition({0, 0, 2});
  GameObject* far = CreatePrimitive(world, PrimitiveType::Quad, "Far", glass);
  far->transform().SetPosition({0, 0, 20});
  GameObject* hidden = CreatePrimitive(world, PrimitiveType::Cube, "Hidden");
  hidden->layer = 8;
  GameObject* off = CreatePrimitive(world, PrimitiveType::Cube, "Off");
  off->GetComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* gone = CreatePrimitive(world, PrimitiveType::Cube, "Gone");
  GameObject* empty = world.CreateObject("Empty");
  empty->AddComponent<MeshFilter>();
  empty->AddComponent<MeshRenderer>();

  world.Destroy(gone);
  testsupport::Step(world, 1);
  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].cameraName, "B");   // Lower depth first
  EXPECT_EQ(f.passes[1].cameraName, "A");
  EXPECT_EQ(f.passes[0].clearFlags, CameraClearFlags::Depth);
  // Back to front.
  EXPECT_EQ(Names(f.passes[1].transparent), (std::vector<std::string>{"Far", "Near"}));
  EXPECT_EQ(Names(f.passes[1].opaque), std::vector<std::string>{"Hidden"});
  EXPECT_TRUE(f.passes[0].opaque.empty()) << "layer 8 is culled by camera B";
  EXPECT_FALSE(f.hasLight);

  camA->SetActive(false);
  GameObject* sun = world.CreateObject("Sun");
  Light* light = sun->AddComponent<Light>();
  light->intensity = 2.0f;
  light->color = Vec4(1.0f, 0.5f, 0.25f, 1.0f);
  sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  testsupport::Step(world, 1);
  ASSERT_EQ(f.passes.size(), 1u);
  EXPECT_TRUE(f.hasLight);
  EXPECT_NEAR(f.lightDirection.y, -1.0f, 1e-5f);   // Pitched 90 degrees: shining straight down
  EXPECT_EQ(f.lightColor, Vec3(2.0f, 1.0f, 0.5f));
}

// A frame holds its meshes and materials: the window draws it after the frame's destroys.
TEST(RenderFrame, OutlivesTheObjectsItDraws) {
  struct Destroyer : System {
    GameObject* target = nullptr;
    void EndFrame(World& w) override {
      if (target) w.DestroyImmediate(target);
      target = nullptr;
    }
  } destroyer;
  World world;
  world.AddSystem(&destroyer);
  world.CreateObject("Camera")->AddComponent<Camera>();
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box");
  box->transform().SetPosition({0, 0, 5});
  std::weak_ptr<Mesh> shared = box->GetComponent<MeshFilter>()->sharedMesh;
  destroyer.target = box;
  testsupport::Step(world, 1);
  const RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  ASSERT_EQ(rs.frame().passes[0].opaque.size(), 1u);
  EXPECT_EQ(rs.frame().passes[0].opaque[0].mesh->vertexCount(), 24);
  EXPECT_FALSE(shared.expired());
  testsupport::Step(world, 1);
  EXPECT_TRUE(rs.frame().passes[0].opaque.empty());
  EXPECT_TRUE(shared.expired());
  world.RemoveSystem(&destroyer);
}

// The frame keeps its draw items from one frame to the next: every change to what a renderer
// draws still shows in the next frame's items, and the blended ones stay back to front.
TEST(RenderFrame, KeptItemsFollowEveryChange) {
  World world;
  auto glass = std::make_shared<Material>("Glass");
  glass->blendMode = BlendMode::Transparent;
  auto red = std::make_shared<Material>("Red");
  world.CreateObject("Camera")->AddComponent<Camera>();
  GameObject* a = CreatePrimitive(world, PrimitiveType::Quad, "A", glass);
  a->transform().SetPosition({0, 0, 5});
  GameObject* b = CreatePrimitive(world, PrimitiveType::Quad, "B", glass);
  b->transform().SetPosition({0, 0, 10});
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box");
  box->transform().SetPosition({0, 0, 8});
  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();

  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<std::string> opaque, transparent;
    std::string boxMaterial;
    int boxVertices;
    float boxZ;
  };
  const Case cases[] = {
      {"nothing", [] {}, {"Box"}, {"B", "A"}, "Default-Material", 24, 8.0f},
      {"A moves behind B", [&] { a->transform().SetPosition({0, 0, 20}); }, {"Box"}, {"A", "B"}, "Default-Material", 24, 8.0f},
      {"box recoloured", [&] { box->GetComponent<MeshRenderer>()->SetSharedMaterial(red); }, {"Box"}, {"A", "B"}, "Red", 24, 8.0f},
      {"box gets a quad", [&] { box->GetComponent<MeshFilter>()->sharedMesh = Mesh::CreatePrimitive(PrimitiveType::Quad); },
       {"Box"}, {"A", "B"}, "Red", 4, 8.0f},
      {"box moves and is renamed", [&] { box->transform().SetPosition({0, 0, 3}); box->name = "Crate"; },
       {"Crate"}, {"A", "B"}, "Red", 4, 3.0f},
      {"A turns opaque", [&] { a->GetComponent<MeshRenderer>()->SetSharedMaterial(red); }, {"A", "Crate"}, {"B"}, "Red", 4, 3.0f},
      {"B disabled", [&] { b->GetComponent<MeshRenderer>()->SetEnabled(false); }, {"A", "Crate"}, {}, "Red", 4, 3.0f},
      {"A destroyed", [&] { world.Destroy(a); }, {"Crate"}, {}, "Red", 4, 3.0f},
  };
  for (const Case& c : cases) {
    c.apply();
    testsupport::Step(world, 1);
    ASSERT_EQ(f.passes.size(), 1u);
    const CameraPass& pass = f.passes[0];
    EXPECT_EQ(Names(pass.opaque), c.opaque) << c.change;
    EXPECT_EQ(Names(pass.transparent), c.transparent) << c.change;
    for (const DrawItem& item : pass.opaque) {
      if (item.objectName != c.opaque.back()) continue;
      EXPECT_EQ(item.material->name, c.boxMaterial) << c.change;
      EXPECT_EQ(item.mesh->vertexCount(), c.boxVertices) << c.change;
      EXPECT_FLOAT_EQ(item.model[3][2], c.boxZ) << c.change;
      EXPECT_FLOAT_EQ(item.viewDepth, c.boxZ) << c.change;
    }
  }
}

namespace {

const FrameLight* LampNamed(const RenderFrame& f, const std::string& name) {
  for (const FrameLight& l : f.lights) {
    if (l.objectName == name) return &l;
  }
  return nullptr;
}

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_LT(glm::length(got - want), 1e-4f) << what << ": " << got.x << " " << got.y << " " << got.z;
}

}  // namespace

// Point and spot lights reach the frame in world space, from their objects' world poses, and
// only while they and their objects are on; the sun is not among them.
TEST(RenderFrame, TheFrameHoldsEnabledLampsAtTheirWorldPose) {
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  world.CreateObject("Sun")->AddComponent<Light>();
  GameObject* car = world.CreateObject("Car");
  car->transform().SetPosition({10.0f, 0.5f, 20.0f});
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});   // Facing +x

  struct Row {
    const char* name;
    LightType type;
    Vec3 local;        // Under the car
    Vec3 localEuler;
    float intensity, range;
    enum { On, LightOff, ObjectOff, NoRange, NoLight } state;
    Vec3 position, direction;   // Expected in the frame, world space
  };
  const std::vector<Row> rows = {
      {"Lamp", LightType::Spot, {0.0f, 0.0f, 2.0f}, {10.0f, 0.0f, 0.0f}, 2.0f, 40.0f, Row::On,
       {12.0f, 0.5f, 20.0f}, {std::cos(glm::radians(10.0f)), -std::sin(glm::radians(10.0f)), 0.0f}},
      {"Bulb", LightType::Point, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 5.0f, Row::On,
       {10.0f, 1.5f, 19.0f}, {1.0f, 0.0f, 0.0f}},
      {"Switched", LightType::Spot, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 5.0f, Row::LightOff, {}, {}},
      {"Hidden", LightType::Point, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 5.0f, Row::ObjectOff, {}, {}},
      {"Reachless", LightType::Point, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, Row::NoRange, {}, {}},
      {"Dark", LightType::Point, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, 5.0f, Row::NoLight, {}, {}},
  };
  for (const Row& row : rows) {
    GameObject* o = world.CreateObject(row.name, &car->transform());
    o->transform().SetLocalPosition(row.local);
    o->transform().SetLocalEulerAngles(row.localEuler);
    Light* l = o->AddComponent<Light>();
    l->type = row.type;
    l->color = Vec4(1.0f, 0.5f, 0.25f, 1.0f);
    l->intensity = row.intensity;
    l->range = row.range;
    l->spotAngle = 50.0f;
    if (row.state == Row::LightOff) l->SetEnabled(false);
    if (row.state == Row::ObjectOff) o->SetActive(false);
  }
  testsupport::Step(world, 1);
  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();
  ASSERT_EQ(f.lights.size(), 2u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FrameLight* l = LampNamed(f, row.name);
    if (row.state != Row::On) {
      EXPECT_EQ(l, nullptr);
      continue;
    }
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, row.type);
    ExpectNear(l->position, row.position, "position");
    ExpectNear(l->direction, row.direction, "direction");
    EXPECT_EQ(l->color, Vec3(1.0f, 0.5f, 0.25f) * row.intensity);
    EXPECT_EQ(l->range, row.range);
    EXPECT_EQ(l->spotAngle, 50.0f);
  }
  ASSERT_EQ(f.passes.size(), 1u);
  EXPECT_EQ(f.passes[0].lights.size(), 2u);

  // The lamps go where their object goes; switched off they leave the frame, and back on return.
  car->transform().SetPosition({0.0f, 0.5f, 0.0f});
  world.Find("Car/Switched")->GetComponent<Light>()->SetEnabled(true);
  world.Find("Car/Lamp")->SetActive(false);
  testsupport::Step(world, 1);
  EXPECT_EQ(LampNamed(f, "Lamp"), nullptr);
  ASSERT_NE(LampNamed(f, "Bulb"), nullptr);
  ExpectNear(LampNamed(f, "Bulb")->position, {0.0f, 1.5f, -1.0f}, "moved bulb");
  ASSERT_NE(LampNamed(f, "Switched"), nullptr);
  ExpectNear(LampNamed(f, "Switched")->direction, {1.0f, 0.0f, 0.0f}, "switched on");
}

// Each camera draws at most eight lamps: those whose reach comes nearest it, nearest first.
TEST(RenderFrame, EachCameraDrawsTheEightLampsThatReachNearestIt) {
  World world;
  GameObject* near = world.CreateObject("NearCamera");
  near->AddComponent<Camera>();
  GameObject* far = world.CreateObject("FarCamera");
  far->AddComponent<Camera>()->depth = 1.0f;
  far->transform().SetPosition({1000.0f, 0.0f, 0.0f});
  // Twelve lamps along +x, 10 m apart from 10 m on, each reaching 5 m but the last, which
  // reaches 46 m: its light starts 74 m from the origin, between the 70 m and the 80 m lamps'.
  for (int i = 0; i < 12; ++i) {
    GameObject* o = world.CreateObject("Lamp" + std::to_string(i));
    o->transform().SetPosition({10.0f * static_cast<float>(i + 1), 0.0f, 0.0f});
    Light* l = o->AddComponent<Light>();
    l->type = LightType::Point;
    l->range = i == 11 ? 46.0f : 5.0f;
  }
  testsupport::Step(world, 1);
  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();
  ASSERT_EQ(f.lights.size(), 12u);
  ASSERT_EQ(f.passes.size(), 2u);
  auto names = [&](const CameraPass& pass) {
    std::vector<std::string> out;
    for (int i : pass.lights) out.push_back(f.lights[static_cast<size_t>(i)].objectName);
    return out;
  };
  EXPECT_EQ(names(f.passes[0]), (std::vector<std::string>{"Lamp0", "Lamp1", "Lamp2", "Lamp3", "Lamp4", "Lamp5",
                                                          "Lamp6", "Lamp11"}));
  EXPECT_EQ(names(f.passes[1]), (std::vector<std::string>{"Lamp11", "Lamp10", "Lamp9", "Lamp8", "Lamp7", "Lamp6",
                                                          "Lamp5", "Lamp4"}));
  // A camera inside a lamp's reach draws it first; with fewer lamps each camera draws them all.
  world.Find("Lamp11")->GetComponent<Light>()->range = 1000.0f;
  for (int i = 5; i < 11; ++i) world.Find("Lamp" + std::to_string(i))->SetActive(false);
  testsupport::Step(world, 1);
  EXPECT_EQ(names(f.passes[0]), (std::vector<std::string>{"Lamp11", "Lamp0", "Lamp1", "Lamp2", "Lamp3", "Lamp4"}));
  EXPECT_EQ(names(f.passes[1]).size(), 6u);
  EXPECT_EQ(names(f.passes[1]).front(), "Lamp11");
}

// A scene can be dark: its SceneLighting sets the ambient light and dims the sun, and once it is
// gone the defaults come back.
TEST(RenderFrame, ASceneLightingDarkensTheAmbientAndTheSun) {
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  Light* sun = world.CreateObject("Sun")->AddComponent<Light>();
  sun->color = Vec4(1.0f, 1.0f, 0.5f, 1.0f);
  sun->intensity = 2.0f;
  RenderSystem& system = world.GetOrCreateSystem<RenderSystem>();
  const RenderFrame& f = system.frame();
  testsupport::Step(world, 1);
  EXPECT_EQ(f.ambient, Vec3(system.ambientLight));
  EXPECT_EQ(f.lightColor, Vec3(2.0f, 2.0f, 1.0f));

  GameObject* night = world.CreateObject("SceneLighting");
  SceneLighting* dark = night->AddComponent<SceneLighting>();
  dark->ambientColor = Vec4(0.2f, 0.4f, 0.8f, 1.0f);
  dark->ambientIntensity = 0.5f;
  dark->directionalIntensity = 0.25f;
  testsupport::Step(world, 1);
  EXPECT_EQ(f.ambient, Vec3(0.1f, 0.2f, 0.4f));
  EXPECT_EQ(f.lightColor, Vec3(0.5f, 0.5f, 0.25f));

  // The last one switched on counts; a negative intensity is none.
  SceneLighting* black = world.CreateObject("Black")->AddComponent<SceneLighting>();
  black->ambientIntensity = -1.0f;
  black->directionalIntensity = 0.0f;
  testsupport::Step(world, 1);
  EXPECT_EQ(f.ambient, Vec3(0.0f));
  EXPECT_EQ(f.lightColor, Vec3(0.0f));
  black->SetEnabled(false);
  testsupport::Step(world, 1);
  EXPECT_EQ(f.ambient, Vec3(0.1f, 0.2f, 0.4f));

  world.Destroy(night);
  testsupport::Step(world, 2);
  EXPECT_EQ(f.ambient, Vec3(system.ambientLight));
  EXPECT_EQ(f.lightColor, Vec3(2.0f, 2.0f, 1.0f));
}

// A part is drawn where the nearest body above it is drawn between physics steps, and follows
// that body as the part is moved between bodies and bodies come, go or stop interpolating.
TEST(RenderFrame, PartsAreCarriedByTheNearestBodyAboveThemAsTheHierarchyChanges) {
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  auto glider = [&](const char* name, float y, float speed) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition({0.0f, y, 20.0f});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    o->AddComponent<BoxCollider>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({speed, 0.0f, 0.0f});
    return rb;
  };
  Rigidbody* a = glider("A", 0.0f, 10.0f);
  Rigidbody* b = glider("B", 10.0f, -10.0f);
  GameObject* mount = world.CreateObject("Mount", &b->transform());
  GameObject* part = CreatePrimitive(world, PrimitiveType::Cube, "Part");
  part->transform().SetParent(&a->transform(), false);
  const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();

  struct Case {
    const char* change;
    std::function<void()> apply;
    const char* carrier;  // The body whose drawing carries the part; none: drawn where it is
  };
  const Case cases[] = {
      {"under A", [] {}, "A"},
      {"moved under B's mount", [&] { part->transform().SetParent(&mount->transform(), false); }, "B"},
      {"B stops interpolating", [&] { b->SetInterpolation(RigidbodyInterpolation::None); }, nullptr},
      {"B interpolates again", [&] { b->SetInterpolation(RigidbodyInterpolation::Interpolate); }, "B"},
      {"B's body disabled", [&] { b->SetEnabled(false); }, nullptr},
      {"B's body on again", [&] { b->SetEnabled(true); }, "B"},
      {"the mount gets a body of its own", [&] { mount->AddComponent<Rigidbody>()->SetKinematic(true); }, nullptr},
      {"the mount's body destroyed", [&] { world.Destroy(mount->GetComponent<Rigidbody>()); }, "B"},
      {"back under A", [&] { part->transform().SetParent(&a->transform(), false); }, "A"},
      {"A's body destroyed", [&] { world.Destroy(a); }, nullptr},
  };
  for (const Case& c : cases) {
    c.apply();
    testsupport::Step(world, 3);
    ASSERT_EQ(f.passes.size(), 1u) << c.change;
    const std::vector<DrawItem>& items = f.passes[0].opaque;
    auto drawn = std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.objectName == "Part"; });
    ASSERT_NE(drawn, items.end()) << c.change;
    // Worked out afresh: the nearest body up the parents, if it is on and interpolates.
    const Rigidbody* nearest = part->GetComponentInParent<Rigidbody>();
    bool carried = nearest && nearest->enabled() && nearest->interpolation() == RigidbodyInterpolation::Interpolate;
    Mat4 model = part->transform().localToWorldMatrix();
    EXPECT_EQ(drawn->model, carried ? nearest->drawCorrection() * model : model) << c.change;
    if (c.carrier) {
      ASSERT_TRUE(carried) << c.change;
      EXPECT_EQ(nearest->name(), c.carrier) << c.change;
      EXPECT_NE(nearest->drawCorrection(), Mat4(1.0f)) << c.change << ": the body is drawn between steps";
    } else {
      EXPECT_FALSE(carried) << c.change;
    }
  }
}

// Blended items are drawn by render queue, then back to front, items that tie keeping the order
// their renderers were added in, however far their order moved since the last frame: a few
// swaps, a whole row turned round, ties and queues mixed in.
TEST(RenderFrame, BlendedItemsStayInQueueThenBackToFrontOrderAsTheyMove) {
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>();
  auto glass = std::make_shared<Material>("Glass");
  glass->blendMode = BlendMode::Transparent;
  auto overlay = std::make_shared<Material>("Overlay");
  overlay->blendMode = BlendMode::Transparent;
  overlay->renderQueue = glass->renderQueue + 1;
  constexpr int kCount = 40;
  std::vector<GameObject*> quads;
  for (int i = 0; i < kCount; ++i) {
    quads.push_back(CreatePrimitive(world, PrimitiveType::Quad, "Q" + std::to_string(i), i % 5 == 4 ? overlay : glass));
  }
  auto place = [&](const std::function<float(int)>& depth) {
    for (int i = 0; i < kCount; ++i) quads[static_cast<size_t>(i)]->transform().SetPosition({0.0f, 0.0f, depth(i)});
  };
  struct Case {
    const char* change;
    std::function<float(int)> depth;
  };
  const Case cases[] = {
      {"nearest first", [](int i) { return 2.0f + static_cast<float>(i); }},
      {"two swap places", [](int i) { return 2.0f + static_cast<float>(i == 7 ? 8 : i == 8 ? 7 : i); }},
      {"turned round", [](int i) { return 2.0f + static_cast<float>(kCount - i); }},
      {"in tied rows", [](int i) { return 2.0f + static_cast<float>(i % 4); }},
      {"one moves far back", [](int i) { return i == 3 ? 100.0f : 2.0f + static_cast<float>(i % 4); }},
      {"all at one depth", [](int) { return 5.0f; }},
  };
  for (const Case& c : cases) {
    place(c.depth);
    testsupport::Step(world, 1);
    // Expected: the renderers in the order they were added, stably sorted.
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[static_cast<size_t>(i)] = i;
    auto queue = [&](int i) { return i % 5 == 4 ? overlay->renderQueue : glass->renderQueue; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      if (queue(a) != queue(b)) return queue(a) < queue(b);
      return c.depth(a) > c.depth(b);
    });
    std::vector<std::string> expected;
    for (int i : order) expected.push_back("Q" + std::to_string(i));
    const RenderFrame& f = world.GetOrCreateSystem<RenderSystem>().frame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_EQ(Names(f.passes[0].transparent), expected) << c.change;
  }
}
