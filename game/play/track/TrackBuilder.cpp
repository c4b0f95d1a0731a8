#include "game/play/track/TrackBuilder.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/play/session/TheDarkKnightManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/play/track/FinishLine.h"
#include "game/play/track/TrackSurfaces.h"
#include "game/play/track/TrackTypes.h"

namespace game {

namespace {

using engine::Vec3;
using engine::Vec4;

std::shared_ptr<engine::Material> Look(const char* name, float r, float g, float b) {
  return std::make_shared<engine::Material>(name, Vec4(r, g, b, 1.0f));
}

// Under a road that climbs or falls: the valley floor's depth below its lowest point, and the
// verge's width beyond each wall (narrow enough to stay clear of a 15 m hairpin's inside).
constexpr float kValleyDepth = 30.0f;
constexpr float kShoulder = 4.0f;

float YawOf(const Vec3& tangent) { return glm::degrees(std::atan2(tangent.x, tangent.z)); }

// A ribbon along the road between two offsets from the centreline (right positive), each
// `half` road half-widths plus `extra` m, at heights `y0` and `y1`: flat when the heights agree,
// a vertical wall when the offsets do.
struct Ribbon {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
};

Ribbon Strip(const RoadPath& road, float leftHalf, float leftExtra, float rightHalf, float rightExtra, float y0,
             float y1) {
  Ribbon r;
  const auto& samples = road.samples();
  for (const RoadPath::Sample& s : samples) {
    float w = s.width * 0.5f;
    float l = leftHalf * w + leftExtra;
    float rr = rightHalf * w + rightExtra;
    r.vertices.push_back(s.position + s.right * l + Vec3(0.0f, y0, 0.0f));
    r.vertices.push_back(s.position + s.right * rr + Vec3(0.0f, y1, 0.0f));
  }
  int n = static_cast<int>(samples.size());
  int quads = road.closed() ? n : n - 1;
  for (int i = 0; i < quads; ++i) {
    int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % n) + 1, d = 2 * ((i + 1) % n);
    // Clockwise seen from above (or from the road side of a wall).
    r.triangles.insert(r.triangles.end(), {a, c, b, a, d, c});
  }
  return r;
}

engine::GameObject* RibbonObject(engine::World& world, const char* name, engine::Transform* parent,
                                 const Ribbon& ribbon, const std::shared_ptr<engine::PhysicsMaterial>& material,
                                 const std::shared_ptr<engine::Material>& look, bool doubleSided = false) {
  engine::GameObject* o = world.CreateObject(name, parent);
  auto collision = std::make_shared<engine::CollisionMesh>();
  collision->vertices = ribbon.vertices;
  collision->triangles = ribbon.triangles;
  auto* collider = o->AddComponent<engine::MeshCollider>();
  collider->SetSharedMesh(collision);
  if (material) collider->SetSharedMaterial(material);
  if (look) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(ribbon.vertices);
    std::vector<int> triangles = ribbon.triangles;
    if (doubleSided) {
      for (size_t i = 0; i < ribbon.triangles.size(); i += 3) {
        triangles.insert(triangles.end(), {ribbon.triangles[i], ribbon.triangles[i + 2], ribbon.triangles[i + 1]});
      }
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    o->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(look);
  }
  return o;
}

engine::GameObject* Flat(engine::World& world, const char* name, const Vec3& centre, float halfX, float halfZ,
                         const std::shared_ptr<engine::PhysicsMaterial>& material,
                         const std::shared_ptr<engine::Material>& look) {
  Ribbon r;
  r.vertices = {{-halfX, 0.0f, -halfZ}, {halfX, 0.0f, -halfZ}, {halfX, 0.0f, halfZ}, {-halfX, 0.0f, halfZ}};
  r.triangles = {0, 2, 1, 0, 3, 2};
  engine::GameObject* o = RibbonObject(world, name, nullptr, r, material, look);
  o->transform().SetPosition(centre);
  return o;
}

void Light(engine::World& world, const char* path, engine::LightType type) {
  // Paths of names: each part an object under the one before.
  engine::Transform* parent = nullptr;
  std::string_view rest = path;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string part(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    engine::Transform* next = nullptr;
    if (parent) {
      next = parent->Find(part);
    } else if (engine::GameObject* root = world.Find(part)) {
      next = &root->transform();
    }
    if (!next) next = &world.CreateObject(part, parent)->transform();
    parent = next;
  }
  auto* light = parent->gameObject()->AddComponent<engine::Light>();
  light->type = type;
  light->color = Vec4(0.55f, 0.62f, 0.95f, 1.0f);
  light->intensity = 0.6f;
  parent->SetEulerAngles({50.0f, 20.0f, 0.0f});
}

// The parts of an element placed along a road that climbs or falls (a drift line's dots) stand
// on the road under each of them, not level with the element's own station.
void FollowRoadHeight(const RoadPath& road, const TrackItem& item, engine::GameObject& object) {
  float own = road.At(item.s).position.y;
  for (int i = 0; i < object.transform().childCount(); ++i) {
    engine::Transform* part = object.transform().GetChild(i);
    Vec3 at = part->position();
    // The station nearest the part, searched round the element's own so the far side of a
    // hairpin never wins.
    float reach = glm::length(glm::vec2(at.x, at.z) - glm::vec2(object.transform().position().x,
                                                                 object.transform().position().z)) + 10.0f;
    float best = item.s, bestD = 1e30f;
    for (float s = item.s - reach; s <= item.s + reach; s += 0.5f) {
      Vec3 p = road.At(s).position;
      float d = glm::length(glm::vec2(p.x - at.x, p.z - at.z));
      if (d < bestD) {
        bestD = d;
        best = s;
      }
    }
    part->SetPosition(at + Vec3(0.0f, road.At(best).position.y - own, 0.0f));
  }
}

void Items(engine::World& world, const TrackData& track, const std::vector<TrackItem>& items, const char* group) {
  engine::GameObject* parent = world.CreateObject(group);
  int index = 0;
  for (const TrackItem& item : items) {
    const TrackType* type = TrackTypes::Find(item.type);
    if (!type) continue;  // The reader refuses unknown types
    engine::GameObject* o = world.CreateObject(fmt::format("{}_{:03}", item.type, index++), &parent->transform());
    o->tag = type->tag;
    if (type->layer) o->layer = std::max(0, engine::Layers::FromName(type->layer));
    if (item.onRoad) {
      RoadPath::Sample s = track.road.At(item.s);
      o->transform().SetPosition(s.position + s.right * item.d);
      o->transform().SetEulerAngles({0.0f, YawOf(s.tangent) + item.yaw, 0.0f});
    } else {
      o->transform().SetPosition(item.position);
      o->transform().SetEulerAngles({0.0f, item.yaw, 0.0f});
    }
    if (type->build) type->build(*o, item);
    if (item.onRoad && !type->volume && track.road.Climbs()) FollowRoadHeight(track.road, item, *o);
  }
}

}  // namespace

void TrackBuilder::Build(engine::World& world, const TrackData& track, bool visuals) {
  TrackTypes::NameLayers();
  auto roadMaterial = TrackSurfaces::Find(track.roadSurface);
  auto vergeMaterial = TrackSurfaces::Find(track.vergeSurface);
  auto roadLook = visuals ? Look("Road", 0.30f, 0.30f, 0.33f) : nullptr;
  auto vergeLook = visuals ? Look("Verge", 0.22f, 0.50f, 0.20f) : nullptr;
  auto wallLook = visuals ? Look("Wall", 0.85f, 0.85f, 0.88f) : nullptr;
  auto paintLook = visuals ? Look("FinishPaint", 0.97f, 0.97f, 0.97f) : nullptr;
  bool night = track.kind == EventKind::Night;

  if (!HasRoad(track.kind)) {
    engine::GameObject* ground = Flat(world, "Ground", Vec3(0.0f), track.arenaSize.x * 0.5f, track.arenaSize.y * 0.5f,
                                      roadMaterial, roadLook);
    ground->tag = "EventGround";
    engine::GameObject* marker = world.CreateObject("PlayerPrefabPosition");
    marker->transform().SetPosition({0.0f, 0.55f, 0.0f});
    Items(world, track, track.elements, "Elements");
    Items(world, track, track.volumes, "Volumes");
    return;
  }

  const RoadPath& road = track.road;
  // The verge: one flat field under the whole road, a little below it.
  Vec3 lo(1e9f), hi(-1e9f);
  for (const RoadPath::Sample& s : road.samples()) {
    lo = glm::min(lo, s.position);
    hi = glm::max(hi, s.position);
  }
  Vec3 centre = (lo + hi) * 0.5f;
  // A road that climbs or falls runs along a mountainside: the valley floor lies 30 m under its
  // lowest point, and a verge follows the road on each side out past the walls.
  bool climbs = road.Climbs();
  float floorY = climbs ? lo.y - kValleyDepth : lo.y;
  engine::GameObject* verge = Flat(world, "Verge", {centre.x, floorY, centre.z}, (hi.x - lo.x) * 0.5f + 200.0f,
                                   (hi.z - lo.z) * 0.5f + 200.0f, vergeMaterial, vergeLook);
  verge->tag = "EventGround";
  if (climbs) {
    float out = track.wallGap + kShoulder;
    RibbonObject(world, "VergeLeft", nullptr, Strip(road, -1.0f, -out, -1.0f, 0.0f, 0.01f, 0.01f), vergeMaterial,
                 vergeLook)->tag = "EventGround";
    RibbonObject(world, "VergeRight", nullptr, Strip(road, 1.0f, 0.0f, 1.0f, out, 0.01f, 0.01f), vergeMaterial,
                 vergeLook)->tag = "EventGround";
  }
  engine::GameObject* roadObject =
      RibbonObject(world, "Road", nullptr, Strip(road, -1.0f, 0.0f, 1.0f, 0.0f, 0.02f, 0.02f), roadMaterial, roadLook);
  roadObject->tag = "EventGround";

  engine::GameObject* walls = world.CreateObject("Walls");
  for (float side : {-1.0f, 1.0f}) {
    float offset = side * track.wallGap;
    Ribbon wall = Strip(road, side, offset, side, offset, 0.0f, track.wallHeight);
    // A wall's two rows are its foot and its top at the same offset.
    engine::GameObject* w =
        RibbonObject(world, side < 0.0f ? "WallLeft" : "WallRight", &walls->transform(), wall, roadMaterial, wallLook, true);
    w->tag = "Wall";
  }

  // The finish: at its station on a circuit, at the end of an open road (flagged: one crossing
  // ends the run).
  float finishS = road.closed() ? track.finishStation : road.length() - 5.0f;
  RoadPath::Sample finish = road.At(finishS);
  engine::GameObject* line = world.CreateObject("FinishLine");
  line->transform().SetPosition(finish.position + Vec3(0.0f, 1.5f, 0.0f));
  line->transform().SetEulerAngles({0.0f, YawOf(finish.tangent), 0.0f});
  auto* trigger = line->AddComponent<engine::BoxCollider>();
  trigger->SetSize({finish.width + 2.0f * track.wallGap + 2.0f, 3.0f, 2.0f});
  trigger->SetTrigger(true);
  line->AddComponent<FinishLine>()->isMountainDriftTrack = !road.closed();
  if (visuals) {
    engine::GameObject* paint = engine::CreatePrimitive(world, engine::PrimitiveType::Cube, "FinishPaint", paintLook);
    paint->transform().SetParent(&line->transform(), false);
    paint->transform().SetLocalPosition({0.0f, -1.47f, 0.0f});
    paint->transform().SetLocalScale({finish.width, 0.02f, 1.0f});
  }

  // The car's marker: behind the finish on a circuit, near the start of an open road.
  float gridS = road.closed() ? track.finishStation - track.grid : track.grid;
  RoadPath::Sample grid = road.At(gridS);
  engine::GameObject* marker = world.CreateObject("PlayerPrefabPosition");
  marker->transform().SetPosition(grid.position + Vec3(0.0f, 0.55f, 0.0f));
  marker->transform().SetEulerAngles({0.0f, YawOf(grid.tangent), 0.0f});

  // Waypoints every `spacing` m from the finish on a circuit, from the start on an open road.
  engine::GameObject* waypoints = world.CreateObject("Waypoints");
  waypoints->AddComponent<DirectionChecker>();
  int count = track.WaypointCount();
  float first = road.closed() ? track.finishStation : 0.0f;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* w = world.CreateObject(fmt::format("Waypoint_{:03}", i), &waypoints->transform());
    w->tag = "Waypoint";
    RoadPath::Sample s = road.At(first + static_cast<float>(i) * track.waypointSpacing);
    w->transform().SetPosition(s.position);
  }

  if (night) {
    // Dark but for the lamps: a faint blue ambient and a low moon.
    auto* dark = world.CreateObject("SceneLighting")->AddComponent<engine::SceneLighting>();
    dark->ambientColor = Vec4(0.30f, 0.34f, 0.50f, 1.0f);
    dark->ambientIntensity = 0.3f;
    dark->directionalIntensity = 0.25f;
    world.CreateObject("TheDarkKnightManager")->AddComponent<TheDarkKnightManager>();
    Light(world, "PreGameScreens/DirectionalLightNight", engine::LightType::Directional);
    Light(world, "PreGameScreens/Camera/DirectionalLightNight2", engine::LightType::Directional);
    Light(world, "PreGameScreens/Camera/SpotLightNight", engine::LightType::Spot);
  }

  Items(world, track, track.elements, "Elements");
  Items(world, track, track.volumes, "Volumes");
}

}  // namespace game
