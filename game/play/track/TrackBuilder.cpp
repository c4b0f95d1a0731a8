#include "game/play/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/play/session/TheDarkKnightManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/play/track/FinishLine.h"
#include "game/play/track/TrackSurfaces.h"
#include "game/play/track/TrackTypes.h"
#include "game/play/track/rules/EndOfRunRules.h"

namespace game {

namespace {

using engine::Vec3;
using engine::Vec4;

std::shared_ptr<engine::Material> Look(const char* name, const Vec3& colour) {
  return std::make_shared<engine::Material>(name, Vec4(colour, 1.0f));
}

// The road's sample nearest a point (by ground distance).
RoadPath::Sample NearestOnRoad(const RoadPath& road, const Vec3& point) {
  RoadPath::Sample best;
  float bestD = 1e30f;
  for (const RoadPath::Sample& s : road.samples()) {
    float d = glm::distance(glm::vec2(s.position.x, s.position.z), glm::vec2(point.x, point.z));
    if (d < bestD) {
      bestD = d;
      best = s;
    }
  }
  return best;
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
  // A faint blue moonlight: the pre-game view of a night event stays as dark as its road.
  light->color = Vec4(0.55f, 0.62f, 0.95f, 1.0f);
  light->intensity = 0.15f;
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

engine::GameObject* Items(engine::World& world, const TrackData& track, const std::vector<TrackItem>& items,
                          const char* group) {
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
    // Water on a road track brings the car back onto the road's centre nearest to it, unless the
    // track says where.
    if (item.type == "OutOfBoundsReset" && HasRoad(track.kind) && item.Vector("reset", Vec3(1e9f)).x == 1e9f) {
      if (engine::Transform* point = o->transform().Find("ResetPoint")) {
        point->SetPosition(NearestOnRoad(track.road, o->transform().position()).position);
      }
    }
  }
  return parent;
}

// Kerbs: red and white strips on both edges wherever the road turns tighter than the style's
// radius; drawn only.
void Kerbs(engine::World& world, const TrackData& track) {
  const TrackStyle& look = track.look;
  if (!(look.kerbWidth > 0.0f)) return;
  const auto& samples = track.road.samples();
  int n = static_cast<int>(samples.size());
  if (n < 8) return;
  // The turn over 6 m about each sample.
  std::vector<bool> tight(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    int a = track.road.closed() ? (i - 3 + n) % n : std::max(0, i - 3);
    int b = track.road.closed() ? (i + 3) % n : std::min(n - 1, i + 3);
    float angle = std::acos(std::clamp(glm::dot(samples[static_cast<size_t>(a)].tangent, samples[static_cast<size_t>(b)].tangent), -1.0f, 1.0f));
    float length = static_cast<float>((b - a + n) % n);
    tight[static_cast<size_t>(i)] = length > 0.0f && angle > 1e-4f && length / angle < look.kerbRadius;
  }
  auto stripe = std::make_shared<engine::Material>("Kerb", Vec4(look.kerb, 1.0f));
  auto white = std::make_shared<engine::Material>("KerbStripe", Vec4(look.kerbStripe, 1.0f));
  engine::GameObject* kerbs = world.CreateObject("Kerbs");
  for (int colour = 0; colour < 2; ++colour) {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (float side : {-1.0f, 1.0f}) {
      for (int i = 0; i + 1 < n || (track.road.closed() && i < n); ++i) {
        // Stripes 3 m long, alternating.
        if (!tight[static_cast<size_t>(i)] || ((i / 3) % 2) != colour) continue;
        const RoadPath::Sample& p = samples[static_cast<size_t>(i)];
        const RoadPath::Sample& q = samples[static_cast<size_t>((i + 1) % n)];
        float inner0 = side * (p.width * 0.5f - look.kerbWidth), outer0 = side * p.width * 0.5f;
        float inner1 = side * (q.width * 0.5f - look.kerbWidth), outer1 = side * q.width * 0.5f;
        int base = static_cast<int>(vertices.size());
        Vec3 up(0.0f, 0.035f, 0.0f);
        vertices.push_back(p.position + p.right * inner0 + up);
        vertices.push_back(p.position + p.right * outer0 + up);
        vertices.push_back(q.position + q.right * outer1 + up);
        vertices.push_back(q.position + q.right * inner1 + up);
        // Seen from above on either side.
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1,
                                           base, base + 3, base + 2});
      }
    }
    if (vertices.empty()) continue;
    engine::GameObject* o = world.CreateObject(colour == 0 ? "KerbRed" : "KerbWhite", &kerbs->transform());
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    o->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(colour == 0 ? stripe : white);
  }
}

// Near-miss pillars: along the longest run of the road that keeps within 15 degrees of world x,
// in its second half (where the car is fastest), just outside both edges. A near miss reads the
// car's speed along world x, so it can only happen on such a run.
void Pillars(engine::World& world, const TrackData& track) {
  const float kTolerance = std::cos(glm::radians(15.0f));
  std::vector<Vec3> places;
  if (HasRoad(track.kind)) {
    const auto& samples = track.road.samples();
    int n = static_cast<int>(samples.size());
    int bestStart = -1, bestLength = 0;
    // A circuit's run may wrap past sample 0: walk twice round.
    int limit = track.road.closed() ? 2 * n : n;
    int runStart = -1;
    for (int k = 0; k <= limit; ++k) {
      bool along = k < limit && std::fabs(samples[static_cast<size_t>(k % n)].tangent.x) >= kTolerance;
      if (along && runStart < 0) runStart = k;
      if (!along && runStart >= 0) {
        int length = std::min(k - runStart, n);
        if (length > bestLength) {
          bestLength = length;
          bestStart = runStart;
        }
        runStart = -1;
      }
    }
    if (bestStart < 0 || bestLength < 60) return;
    for (int k = bestLength / 2; k + 10 < bestLength; k += 18) {
      const RoadPath::Sample& p = samples[static_cast<size_t>((bestStart + k) % n)];
      for (float side : {-1.0f, 1.0f}) places.push_back(p.position + p.right * (side * (p.width * 0.5f + 1.0f)));
    }
  } else {
    // A lane by the arena's south edge, from its middle eastwards.
    float z = -track.arenaSize.y * 0.5f + 14.0f;
    for (float x = 0.0f; x + 20.0f < track.arenaSize.x * 0.5f; x += 18.0f) {
      places.push_back({x, 0.0f, z - 6.0f});
      places.push_back({x, 0.0f, z + 6.0f});
    }
  }
  if (places.empty()) return;
  auto look = std::make_shared<engine::Material>("Pillar", Vec4(track.look.pillar, 1.0f));
  engine::GameObject* pillars = world.CreateObject("Pillars");
  int layer = std::max(0, engine::Layers::FromName("SolidObject"));
  int index = 0;
  for (const Vec3& at : places) {
    engine::GameObject* o = world.CreateObject(fmt::format("Pillar_{:02}", index++), &pillars->transform());
    o->tag = "SolidObject";
    o->layer = layer;
    o->transform().SetPosition(at + Vec3(0.0f, 1.5f, 0.0f));
    o->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 3.0f, 1.0f});
    engine::GameObject* shown = engine::CreatePrimitive(world, engine::PrimitiveType::Cube, "Look", look);
    shown->transform().SetParent(&o->transform(), false);
    shown->transform().SetLocalScale({1.0f, 3.0f, 1.0f});
  }
}

// Cones beside the start: two rows of three, 2 m outside the car's lane.
void Cones(engine::World& world, const TrackData& track, const Vec3& at, const Vec3& forward, float halfWidth) {
  std::vector<TrackItem> cones;
  Vec3 right(forward.z, 0.0f, -forward.x);
  for (float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 3; ++k) {
      TrackItem cone;
      cone.type = "Cone";
      cone.position = at + right * (side * halfWidth) + forward * (static_cast<float>(k) * 3.0f - 3.0f);
      cone.position.y = at.y;
      cone.yaw = YawOf(forward);
      cones.push_back(cone);
    }
  }
  Items(world, track, cones, "Cones");
}

// The barriers round an arena: four solid walls tagged and layered "Wall".
void ArenaWalls(engine::World& world, const TrackData& track, const std::shared_ptr<engine::PhysicsMaterial>& material,
                const std::shared_ptr<engine::Material>& look) {
  engine::GameObject* walls = world.CreateObject("Walls");
  float hx = track.arenaSize.x * 0.5f, hz = track.arenaSize.y * 0.5f, h = std::max(track.wallHeight, 0.5f);
  struct Side {
    const char* name;
    Vec3 centre, size;
  };
  for (const Side& side : {Side{"WallNorth", {0.0f, h * 0.5f, hz + 0.5f}, {2.0f * hx + 2.0f, h, 1.0f}},
                           Side{"WallSouth", {0.0f, h * 0.5f, -hz - 0.5f}, {2.0f * hx + 2.0f, h, 1.0f}},
                           Side{"WallEast", {hx + 0.5f, h * 0.5f, 0.0f}, {1.0f, h, 2.0f * hz}},
                           Side{"WallWest", {-hx - 0.5f, h * 0.5f, 0.0f}, {1.0f, h, 2.0f * hz}}}) {
    engine::GameObject* w = world.CreateObject(side.name, &walls->transform());
    w->tag = "Wall";
    w->layer = TrackTypes::kWallLayer;
    w->transform().SetPosition(side.centre);
    auto* box = w->AddComponent<engine::BoxCollider>();
    box->SetSize(side.size);
    if (material) box->SetSharedMaterial(material);
    if (look) {
      engine::GameObject* shown = engine::CreatePrimitive(world, engine::PrimitiveType::Cube, "Look", look);
      shown->transform().SetParent(&w->transform(), false);
      shown->transform().SetLocalScale(side.size);
    }
  }
}

// A tutorial's challenges stand as texts in the arena, ahead of the start: five rows of a label
// and its progress, lying flat so the camera above reads them. The tutorial's challenge display
// fills and fades them.
void ChallengeTexts(engine::World& world) {
  engine::GameObject* display = world.CreateObject("ChallengeDisplayInWorld");
  display->transform().SetPosition({0.0f, 0.05f, 24.0f});
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* row = world.CreateObject(fmt::format("Challenge{}", i + 1), &display->transform());
    row->transform().SetLocalPosition({0.0f, 0.0f, -2.4f * static_cast<float>(i)});
    for (auto [name, x, size] : {std::tuple{"Label", -1.0f, 0.9f}, std::tuple{"Progress", 9.0f, 0.9f}}) {
      engine::GameObject* text = world.CreateObject(name, &row->transform());
      text->transform().SetLocalPosition({x, 0.0f, 0.0f});
      text->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
      auto* mesh = text->AddComponent<engine::TextMesh>();
      mesh->characterSize = size;
      mesh->anchor = name == std::string("Label") ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
      mesh->color = Vec4(1.0f);
    }
  }
}

bool PlacesSolidObjects(const TrackData& track) {
  for (const TrackItem& item : track.elements) {
    if (item.type == "SolidObject") return true;
  }
  return false;
}

}  // namespace

void TrackBuilder::Build(engine::World& world, const TrackData& track, bool visuals) {
  TrackTypes::NameLayers();
  TrackTypes::UseStyle(world, track.look);
  auto roadMaterial = TrackSurfaces::Find(track.roadSurface);
  auto vergeMaterial = TrackSurfaces::Find(track.vergeSurface);
  const TrackStyle& style = track.look;
  auto roadLook = visuals ? Look("Road", style.road) : nullptr;
  auto vergeLook = visuals ? Look("Verge", style.verge) : nullptr;
  auto wallLook = visuals ? Look("Wall", style.wall) : nullptr;
  auto paintLook = visuals ? Look("FinishPaint", Vec3(0.97f)) : nullptr;
  bool night = track.kind == EventKind::Night;

  if (!HasRoad(track.kind)) {
    engine::GameObject* ground = Flat(world, "Ground", Vec3(0.0f), track.arenaSize.x * 0.5f, track.arenaSize.y * 0.5f,
                                      roadMaterial, roadLook);
    ground->tag = "EventGround";
    if (track.arenaWalls) ArenaWalls(world, track, roadMaterial, wallLook);
    engine::GameObject* marker = world.CreateObject("PlayerPrefabPosition");
    marker->transform().SetPosition({0.0f, 0.55f, 0.0f});
    if (style.cones) Cones(world, track, Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 3.5f);
    if (style.pillars && !PlacesSolidObjects(track)) Pillars(world, track);
    if (track.kind == EventKind::Tutorial) ChallengeTexts(world);
    Items(world, track, track.elements, "Elements");
    Items(world, track, track.volumes, "Volumes");
    return;
  }

  const RoadPath& road = track.road;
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
  if (visuals) Kerbs(world, track);

  engine::GameObject* walls = world.CreateObject("Walls");
  for (float side : {-1.0f, 1.0f}) {
    float offset = side * track.wallGap;
    Ribbon wall = Strip(road, side, offset, side, offset, 0.0f, track.wallHeight);
    // A wall's two rows are its foot and its top at the same offset.
    engine::GameObject* w =
        RibbonObject(world, side < 0.0f ? "WallLeft" : "WallRight", &walls->transform(), wall, roadMaterial, wallLook, true);
    w->tag = "Wall";
    w->layer = TrackTypes::kWallLayer;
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
  if (style.cones) Cones(world, track, grid.position, grid.tangent, grid.width * 0.5f + 0.8f);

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
    world.CreateObject("TheDarkKnightManager")->AddComponent<TheDarkKnightManager>();
    Light(world, "PreGameScreens/DirectionalLightNight", engine::LightType::Directional);
    Light(world, "PreGameScreens/Camera/DirectionalLightNight2", engine::LightType::Directional);
    Light(world, "PreGameScreens/Camera/SpotLightNight", engine::LightType::Spot);
  }

  if (style.pillars && !PlacesSolidObjects(track)) Pillars(world, track);
  Items(world, track, track.elements, "Elements");
  engine::GameObject* volumes = Items(world, track, track.volumes, "Volumes");
  // Anything that falls off the road ends the run well before the height limit.
  engine::GameObject* fall = world.CreateObject("FallOut", &volumes->transform());
  fall->transform().SetPosition({centre.x, lo.y - 25.0f, centre.z});
  auto* box = fall->AddComponent<engine::BoxCollider>();
  box->SetSize({hi.x - lo.x + 1200.0f, 4.0f, hi.z - lo.z + 1200.0f});
  box->SetTrigger(true);
  fall->AddComponent<GameOverOnOutOfBounds>();
}

RoadPath::Sample TrackBuilder::NearestOnRoad(const RoadPath& road, const engine::Vec3& point) {
  return game::NearestOnRoad(road, point);
}

}  // namespace game
