#include "game/play/track/TrackData.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/play/track/TrackSurfaces.h"
#include "game/play/track/TrackTypes.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; ReadTrackData turns it into a TrackError.
struct Refusal {
  std::string path;
  std::string message;
};

[[noreturn]] void Refuse(const std::string& path, std::string message) { throw Refusal{path, std::move(message)}; }

const Json& Object(const Json& j, const std::string& path) {
  if (!j.is_object()) Refuse(path, "expected an object");
  return j;
}

// Every key of `j` must be among `allowed`.
void OnlyKeys(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) Refuse(path + "/" + it.key(), "unknown key");
  }
}

const Json& Need(const Json& j, const std::string& path, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) Refuse(path + "/" + key, "missing key");
  return *it;
}

float Number(const Json& j, const std::string& path) {
  if (!j.is_number()) Refuse(path, "expected a number");
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e7) Refuse(path, "number out of range");
  return static_cast<float>(v);
}

float NumberOr(const Json& j, const std::string& path, const char* key, float fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : Number(*it, path + "/" + key);
}

float Positive(const Json& j, const std::string& path) {
  float v = Number(j, path);
  if (!(v > 0.0f)) Refuse(path, "expected a number above 0");
  return v;
}

engine::Vec3 Vector3(const Json& j, const std::string& path) {
  if (!j.is_array() || j.size() != 3) Refuse(path, "expected three numbers");
  return {Number(j[0], path + "/0"), Number(j[1], path + "/1"), Number(j[2], path + "/2")};
}

std::string Text(const Json& j, const std::string& path) {
  if (!j.is_string()) Refuse(path, "expected a text");
  return j.get<std::string>();
}

std::string Surface(const Json& j, const std::string& path) {
  std::string name = Text(j, path);
  if (!TrackSurfaces::Find(name)) Refuse(path, "no car knows the surface \"" + name + "\"");
  return name;
}

Leaderboard EventNamed(const std::string& name, const std::string& path) {
  for (int i = 0; i < kLeaderboardCount; ++i) {
    if (name == LeaderboardValueName(static_cast<Leaderboard>(i))) return static_cast<Leaderboard>(i);
  }
  Refuse(path, "unknown event \"" + name + "\"");
}

EventKind KindNamed(const std::string& name, const std::string& path) {
  for (EventKind kind : {EventKind::Tutorial, EventKind::ObstacleCourse, EventKind::Drift, EventKind::Mountain,
                         EventKind::Night}) {
    if (name == KindName(kind)) return kind;
  }
  Refuse(path, "unknown kind \"" + name + "\"");
}

TrackItem Item(const Json& j, const std::string& path, bool volume, bool road) {
  Object(j, path);
  TrackItem item;
  item.path = path;
  item.type = Text(Need(j, path, "type"), path + "/type");
  const TrackType* type = TrackTypes::Find(item.type);
  if (!type) Refuse(path + "/type", "unknown type \"" + item.type + "\"");
  if (type->volume != volume) Refuse(path + "/type", volume ? "not a volume type" : "a volume type, listed under volumes");
  bool bySd = j.contains("s") || j.contains("d");
  bool byPose = j.contains("position");
  if (bySd == byPose) Refuse(path, "needs either s and d or position");
  if (bySd) {
    if (!road) Refuse(path + "/s", "an arena has no road");
    item.onRoad = true;
    item.s = Number(Need(j, path, "s"), path + "/s");
    item.d = Number(Need(j, path, "d"), path + "/d");
  } else {
    item.position = Vector3(j["position"], path + "/position");
  }
  item.yaw = NumberOr(j, path, "yaw", 0.0f);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "s" || key == "d" || key == "position" || key == "yaw") continue;
    const TrackType::FieldRule* rule = nullptr;
    for (const TrackType::FieldRule& f : type->fields) {
      if (key == f.name) rule = &f;
    }
    if (!rule) Refuse(path + "/" + key, "unknown key for " + item.type);
    auto inRange = [&](float v, const std::string& at) {
      if (v < rule->least || v > rule->most) {
        Refuse(at, fmt::format("expected a number from {} to {}", rule->least, rule->most));
      }
    };
    if (rule->kind == TrackType::Field::Flag) {
      if (!it->is_boolean()) Refuse(path + "/" + key, "expected true or false");
      item.numbers.emplace_back(key, it->get<bool>() ? 1.0f : 0.0f);
    } else if (rule->kind == TrackType::Field::Number) {
      float v = Number(*it, path + "/" + key);
      inRange(v, path + "/" + key);
      item.numbers.emplace_back(key, v);
    } else {
      engine::Vec3 v = Vector3(*it, path + "/" + key);
      for (int k = 0; k < 3; ++k) inRange(v[k], path + "/" + key + "/" + std::to_string(k));
      item.vectors.emplace_back(key, v);
    }
  }
  for (const TrackType::FieldRule& f : type->fields) {
    if (f.required && !j.contains(f.name)) Refuse(path + "/" + f.name, "missing key");
  }
  return item;
}

std::vector<TrackItem> Items(const Json& j, const std::string& path, bool volume, bool road) {
  if (!j.is_array()) Refuse(path, "expected a list");
  std::vector<TrackItem> out;
  for (size_t i = 0; i < j.size(); ++i) out.push_back(Item(j[i], path + "/" + std::to_string(i), volume, road));
  return out;
}

TrackData Read(const Json& root) {
  Object(root, "");
  TrackData t;
  const Json& format = Need(root, "", "format");
  if (!format.is_number_integer() || format.get<int64_t>() != 1) Refuse("/format", "only format 1 is known");
  std::string eventName = Text(Need(root, "", "event"), "/event");
  if (eventName == "none") {
    t.noEvent = true;
    t.kind = KindNamed(Text(Need(root, "", "kind"), "/kind"), "/kind");
  } else {
    t.event = EventNamed(eventName, "/event");
    t.kind = KindOf(t.event);
  }
  bool road = HasRoad(t.kind);
  if (road) {
    OnlyKeys(root, "", {"format", "event", "kind", "road", "walls", "surfaces", "start", "waypoints", "camera",
                        "elements", "volumes"});
  } else {
    OnlyKeys(root, "", {"format", "event", "kind", "arena", "surfaces", "camera", "elements", "volumes"});
  }
  if (auto it = root.find("kind"); it != root.end() && !t.noEvent) {
    std::string kind = Text(*it, "/kind");
    if (kind != KindName(t.kind)) {
      Refuse("/kind", "\"" + kind + "\" but " + std::string(LeaderboardValueName(t.event)) + " is a " +
                          KindName(t.kind) + " event");
    }
  }
  const Json& surfaces = Object(Need(root, "", "surfaces"), "/surfaces");
  OnlyKeys(surfaces, "/surfaces", {"road", "verge"});
  t.roadSurface = Surface(Need(surfaces, "/surfaces", "road"), "/surfaces/road");
  t.vergeSurface = Surface(Need(surfaces, "/surfaces", "verge"), "/surfaces/verge");
  if (auto it = root.find("camera"); it != root.end()) {
    Object(*it, "/camera");
    // "fov" of older files is read past: the field of view is the player's camera setting.
    OnlyKeys(*it, "/camera", {"height", "x", "back", "rotation", "fov"});
    if (auto fov = it->find("fov"); fov != it->end()) Number(*fov, "/camera/fov");
    t.cameraHeight = NumberOr(*it, "/camera", "height", t.cameraHeight);
    t.cameraX = NumberOr(*it, "/camera", "x", t.cameraX);
    t.cameraBack = NumberOr(*it, "/camera", "back", t.cameraBack);
    if (auto r = it->find("rotation"); r != it->end()) t.cameraRotation = Vector3(*r, "/camera/rotation");
  }
  if (road) {
    t.closedRoad = t.kind == EventKind::Drift;
    const Json& r = Object(Need(root, "", "road"), "/road");
    OnlyKeys(r, "/road", {"points"});
    const Json& points = Need(r, "/road", "points");
    if (!points.is_array()) Refuse("/road/points", "expected a list");
    size_t least = t.closedRoad ? 3 : 2;
    if (points.size() < least) Refuse("/road/points", "needs at least " + std::to_string(least) + " points");
    if (points.size() > 10000) Refuse("/road/points", "more than 10000 points");
    for (size_t i = 0; i < points.size(); ++i) {
      std::string p = "/road/points/" + std::to_string(i);
      // [x, z, width], or [x, z, width, y] on a road that climbs or falls.
      const Json& point = points[i];
      if (!point.is_array() || (point.size() != 3 && point.size() != 4)) {
        Refuse(p, "expected three numbers (x, z, width) or four (x, z, width, height)");
      }
      engine::Vec3 v(Number(point[0], p + "/0"), Number(point[1], p + "/1"), Number(point[2], p + "/2"));
      if (!(v.z > 0.0f) || v.z > 100.0f) Refuse(p + "/2", "expected a width above 0 and at most 100 m");
      float y = point.size() == 4 ? Number(point[3], p + "/3") : 0.0f;
      t.roadPoints.push_back({v.x, v.y, v.z, y});
    }
    if (auto it = root.find("walls"); it != root.end()) {
      Object(*it, "/walls");
      OnlyKeys(*it, "/walls", {"height", "gap"});
      t.wallHeight = NumberOr(*it, "/walls", "height", t.wallHeight);
      t.wallGap = NumberOr(*it, "/walls", "gap", t.wallGap);
    }
    const Json& start = Object(Need(root, "", "start"), "/start");
    OnlyKeys(start, "/start", {"finish_s", "grid"});
    t.finishStation = Number(Need(start, "/start", "finish_s"), "/start/finish_s");
    t.grid = Number(Need(start, "/start", "grid"), "/start/grid");
    const Json& waypoints = Object(Need(root, "", "waypoints"), "/waypoints");
    OnlyKeys(waypoints, "/waypoints", {"spacing"});
    t.waypointSpacing = Positive(Need(waypoints, "/waypoints", "spacing"), "/waypoints/spacing");
    if (t.waypointSpacing < 1.0f) Refuse("/waypoints/spacing", "expected at least 1 m");
    t.road = RoadPath(t.roadPoints, t.closedRoad);
    if (!(t.road.length() > 0.0f)) Refuse("/road/points", "the road has no length or is longer than 50 km");
    if (t.WaypointCount() < 3) {
      Refuse("/waypoints/spacing", "gives " + std::to_string(t.WaypointCount()) +
                                       " waypoints on a road of " + std::to_string(static_cast<int>(t.road.length())) +
                                       " m; a lapped or point-to-point event needs at least 3");
    }
  } else {
    const Json& arena = Object(Need(root, "", "arena"), "/arena");
    OnlyKeys(arena, "/arena", {"size"});
    const Json& size = Need(arena, "/arena", "size");
    if (!size.is_array() || size.size() != 2) Refuse("/arena/size", "expected two numbers");
    t.arenaSize = {Positive(size[0], "/arena/size/0"), Positive(size[1], "/arena/size/1")};
  }
  if (auto it = root.find("elements"); it != root.end()) t.elements = Items(*it, "/elements", false, road);
  if (auto it = root.find("volumes"); it != root.end()) t.volumes = Items(*it, "/volumes", true, road);
  return t;
}

}  // namespace

EventKind KindOf(Leaderboard board) {
  int b = static_cast<int>(board);
  if (b <= 4) return EventKind::Tutorial;
  if (b <= 13) return EventKind::ObstacleCourse;
  if (b <= 23) return EventKind::Drift;
  if (b <= 27) return EventKind::Mountain;
  return EventKind::Night;
}

const char* KindName(EventKind kind) {
  switch (kind) {
    case EventKind::Tutorial: return "tutorial";
    case EventKind::ObstacleCourse: return "obstacle_course";
    case EventKind::Drift: return "drift";
    case EventKind::Mountain: return "mountain";
    case EventKind::Night: return "night";
  }
  return "";
}

float TrackItem::Number(std::string_view name, float fallback) const {
  for (const auto& [k, v] : numbers) {
    if (k == name) return v;
  }
  return fallback;
}

engine::Vec3 TrackItem::Vector(std::string_view name, engine::Vec3 fallback) const {
  for (const auto& [k, v] : vectors) {
    if (k == name) return v;
  }
  return fallback;
}

int TrackData::WaypointCount() const {
  if (!HasRoad(kind) || !(waypointSpacing > 0.0f)) return 0;
  return static_cast<int>(std::floor(road.length() / waypointSpacing));
}

std::string TrackError::Text() const {
  return file + ": " + (path.empty() ? std::string("(document)") : path) + ": " + message;
}

std::optional<TrackData> ReadTrackData(std::string_view text, const std::string& file, TrackError& error) {
  error = TrackError{file, {}, {}};
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error.message = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
  try {
    return Read(root);
  } catch (const Refusal& r) {
    error.path = r.path;
    error.message = r.message;
  } catch (const Json::exception& e) {
    error.message = e.what();
  }
  return std::nullopt;
}

std::optional<TrackData> LoadTrackFile(const std::filesystem::path& path, TrackError& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = TrackError{path.string(), {}, "cannot be read"};
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ReadTrackData(text.str(), path.string(), error);
}

std::filesystem::path TrackFileOf(Leaderboard board) {
  // The name comes from the fixed table of values, never from the save.
  std::string name(IsValidLeaderboard(board) ? LeaderboardValueName(board) : std::string_view("none"));
  return engine::Resources::AssetRoot() / "tracks" / (name + ".json");
}

}  // namespace game
