/*
 * Turns a track's JSON text into a TrackData, or into a single TrackError that names the first
 * value refused and why. LoadTrackFile and ReadTrackData lead into Read, which works in a fixed
 * order: event and kind, the kind's look, the style, the track's own keys, then the road or arena,
 * and last the elements and volumes. Later layers overwrite earlier ones, and items come last
 * because those placed by station need the finished road. The helpers pass a path down with each
 * JSON value and leave by throwing a Refusal, so no half-read track reaches a caller. Style and
 * piece texts come through a TrackLibrary function, so a caller can supply them from somewhere
 * other than the asset folder.
 */
#include "game/play/track/TrackData.h"

#include <algorithm>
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
  // Slash-separated keys and indices from the root, such as "/road/points/2/0"; empty when the
  // root itself is refused.
  std::string path;
  std::string message;
};

// Does not return, which is why functions with a result, such as EventNamed, can end in a call to
// it without a return statement.
[[noreturn]] void Refuse(const std::string& path, std::string message) { throw Refusal{path, std::move(message)}; }

// Hands back the same reference it was given, so a check and a use fit in one expression; the JSON
// must outlive the result.
const Json& Object(const Json& j, const std::string& path) {
  if (!j.is_object()) Refuse(path, "expected an object");
  return j;
}

// Every key of `j` must be among `allowed`.
void OnlyKeys(const Json& j, const std::string& path, std::initializer_list<const char*> allowed) {
  // Expects an object, since it.key() has no meaning on a list; callers run Object first.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) Refuse(path + "/" + it.key(), "unknown key");
  }
}

// The result points into `j`, so it must not be used after `j` is gone.
const Json& Need(const Json& j, const std::string& path, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) Refuse(path + "/" + key, "missing key");
  return *it;
}

float Number(const Json& j, const std::string& path) {
  if (!j.is_number()) Refuse(path, "expected a number");
  double v = j.get<double>();
  // The limit is tested on the double, before narrowing. Up to 1e7 a float still holds whole
  // numbers exactly, so stations and positions keep their whole metres.
  if (!std::isfinite(v) || std::fabs(v) > 1e7) Refuse(path, "number out of range");
  return static_cast<float>(v);
}

// Only a missing key gives the fallback, which is not checked here. A key that is present with
// null or a text is refused by Number.
float NumberOr(const Json& j, const std::string& path, const char* key, float fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : Number(*it, path + "/" + key);
}

float Positive(const Json& j, const std::string& path) {
  float v = Number(j, path);
  // Tested after narrowing to float: 1e-50 is above 0 as a double but becomes 0 as a float, and is
  // refused.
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
  // Only the name is kept. TrackBuilder::Build looks the surface up again, so checking here
  // reports a misspelt name with its path instead of building a track without that surface.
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
  // A new kind must be added to this list as well as to KindName, or its name is refused as
  // unknown.
  for (EventKind kind : {EventKind::Tutorial, EventKind::ObstacleCourse, EventKind::Drift, EventKind::Mountain,
                         EventKind::Night}) {
    if (name == KindName(kind)) return kind;
  }
  Refuse(path, "unknown kind \"" + name + "\"");
}

// Reads one element or volume as a single copy. Type and placement are checked first, then the
// remaining keys against the type's field rules, then the required fields. Repeats, drift line
// ends and the move out of a piece's axes are left to ItemReader::Read.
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
  // Equal means both ways of placing were given, or neither. One of s and d is enough to count as
  // bySd; Need then reports the one that is missing.
  if (bySd == byPose) Refuse(path, "needs either s and d or position");
  if (bySd) {
    if (!road) Refuse(path + "/s", "an arena has no road");
    item.onRoad = true;
    item.s = Number(Need(j, path, "s"), path + "/s");
    item.d = Number(Need(j, path, "d"), path + "/d");
  } else {
    // Indexing a const object needs the key to exist; the test above guarantees it once bySd is
    // false.
    item.position = Vector3(j["position"], path + "/position");
  }
  item.yaw = NumberOr(j, path, "yaw", 0.0f);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // These keys are read above or by ItemReader::Read, so they are not fields of the type.
    if (key == "type" || key == "s" || key == "d" || key == "position" || key == "yaw" || key == "repeat" ||
        key == "every") {
      continue;
    }
    // Let through unread: ItemReader::Read takes both keys and turns them into the line's "end"
    // and "control". On other types they are refused as unknown.
    if (item.type == "DriftLine" && (key == "to_s" || key == "to_d")) continue;
    const TrackType::FieldRule* rule = nullptr;
    for (const TrackType::FieldRule& f : type->fields) {
      if (key == f.name) rule = &f;
    }
    if (!rule) Refuse(path + "/" + key, "unknown key for " + item.type);
    auto inRange = [&](float v, const std::string& at) {
      // Both limits are allowed values. `rule` is dereferenced here, so the lambda may only be
      // called once the null check above has passed.
      if (v < rule->least || v > rule->most) {
        Refuse(at, fmt::format("expected a number from {} to {}", rule->least, rule->most));
      }
    };
    if (rule->kind == TrackType::Field::Flag) {
      if (!it->is_boolean()) Refuse(path + "/" + key, "expected true or false");
      // Flags share the number list as 1 or 0, so TrackItem::Number reads them too.
      item.numbers.emplace_back(key, it->get<bool>() ? 1.0f : 0.0f);
    } else if (rule->kind == TrackType::Field::Number) {
      float v = Number(*it, path + "/" + key);
      inRange(v, path + "/" + key);
      item.numbers.emplace_back(key, v);
    } else {
      engine::Vec3 v = Vector3(*it, path + "/" + key);
      // The same limits hold for x, y and z alike, and the path gets the component's index.
      for (int k = 0; k < 3; ++k) inRange(v[k], path + "/" + key + "/" + std::to_string(k));
      item.vectors.emplace_back(key, v);
    }
  }
  // Optional fields that are absent are not stored, so the default is chosen by whoever calls
  // TrackItem::Number or Vector.
  for (const TrackType::FieldRule& f : type->fields) {
    if (f.required && !j.contains(f.name)) Refuse(path + "/" + f.name, "missing key");
  }
  return item;
}

// A plain name of a shared file: letters, digits, '_' and '-', so it never leaves its folder.
std::string PlainName(const Json& j, const std::string& path) {
  std::string name = Text(j, path);
  // An empty name would otherwise ask for a file called ".json".
  bool plain = !name.empty() && name.size() <= 40;
  for (char c : name) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-');
  }
  if (!plain) Refuse(path, "expected a name of letters, digits, '_' and '-' (at most 40)");
  return name;
}

Json SharedFile(const TrackLibrary& library, const char* folder, const std::string& name, const std::string& path) {
  // An unset library counts as one that has no files, so a name asked of it is refused here.
  std::optional<std::string> text = library ? library(folder, name) : std::nullopt;
  if (!text) Refuse(path, std::string("no ") + (folder == std::string("styles") ? "style" : "piece") + " \"" + name + "\"");
  try {
    return Json::parse(text->begin(), text->end());
  } catch (const Json::exception& e) {
    Refuse(path, std::string(folder) + "/" + name + ".json: not JSON: " + e.what());
  }
}

// Rotates a vector in an item's axes by its yaw (degrees) into world axes.
engine::Vec3 Turned(const engine::Vec3& local, float yawDegrees) {
  float a = glm::radians(yawDegrees);
  float c = std::cos(a), sn = std::sin(a);
  // A yaw of 90 turns local (0, 0, 1) into (1, 0, 0): yaw runs from +z towards +x, the same sense
  // as YawOfTangent. Height is unchanged.
  return {local.x * c + local.z * sn, local.y, -local.x * sn + local.z * c};
}

float YawOfTangent(const engine::Vec3& t) { return glm::degrees(std::atan2(t.x, t.z)); }

// Repeats multiply: a piece whose single item repeats 200 times, itself laid 200 times, would give
// 40,000 items. Push stops such a file at item 5001.
constexpr size_t kMostItems = 5000;

// Lays out list entries, writing into the two lists of the TrackData it also reads the road from.
// It holds references only, so the track and the library must outlive it, and track.road must be
// built before an item is placed by station.
struct ItemReader {
  const TrackData& track;
  const TrackLibrary& library;
  std::vector<TrackItem>& elements;
  std::vector<TrackItem>& volumes;
  bool road;

  void Push(std::vector<TrackItem>& list, TrackItem item) {
    // The limit covers both lists together, not each on its own.
    if (elements.size() + volumes.size() >= kMostItems) {
      Refuse(item.path, "more than " + std::to_string(kMostItems) + " elements and volumes");
    }
    list.push_back(std::move(item));
  }

  // A drift line from (s, d) to (to_s, to_d) along the road: its end and control point in its
  // own axes, the control point chosen so that the curve runs through the road's middle station.
  void AlongRoad(TrackItem& item, float toS, float toD) {
    const RoadPath& r = track.road;
    RoadPath::Sample a = r.At(item.s);
    // The same yaw that TrackBuilder gives the placed object, item.yaw included. Working in those
    // axes cancels the turn, so the line still ends at (to_s, to_d).
    float yaw = YawOfTangent(a.tangent) + item.yaw;
    engine::Vec3 p0 = r.Place(item.s, item.d);
    engine::Vec3 p2 = r.Place(toS, toD);
    engine::Vec3 mid = r.Place((item.s + toS) * 0.5f, (item.d + toD) * 0.5f);
    // A quadratic Bezier at its half is a quarter of each end plus half the control point; solving
    // for the control gives this. With ends (0, 0, 0) and (20, 0, 0) and mid (10, 0, 4), the
    // control is (10, 0, 8), and the half point comes back as (10, 0, 4).
    engine::Vec3 p1 = 2.0f * mid - 0.5f * (p0 + p2);
    // The inverse of Turned about p0: at yaw 90 a point 5 m along +x becomes (0, 0, 5), straight
    // ahead. Height is dropped; on a road that climbs, TrackBuilder's FollowRoadHeight lifts the
    // parts afterwards.
    auto local = [&](const engine::Vec3& w) {
      engine::Vec3 v = w - p0;
      float ang = glm::radians(yaw);
      engine::Vec3 x(std::cos(ang), 0.0f, -std::sin(ang)), z(std::sin(ang), 0.0f, std::cos(ang));
      return engine::Vec3(glm::dot(v, x), 0.0f, glm::dot(v, z));
    };
    engine::Vec3 end = local(p2), control = local(p1);
    // Steps from x to z, as y is 0 here. The control point is bounded too, since on a sharp bend
    // it can lie further out than the end.
    for (int k = 0; k < 3; k += 2) {
      if (std::fabs(end[k]) > 200.0f || std::fabs(control[k]) > 200.0f) Refuse(item.path + "/to_s", "a drift line longer than 200 m");
    }
    // TrackItem::Vector returns the first match, so an "end" or "control" given in the file would
    // win over the computed ones if it stayed in the list.
    item.vectors.erase(std::remove_if(item.vectors.begin(), item.vectors.end(),
                                      [](const auto& v) { return v.first == "end" || v.first == "control"; }),
                       item.vectors.end());
    item.vectors.emplace_back("end", end);
    item.vectors.emplace_back("control", control);
  }

  // One list entry: an item, or a set piece, each laid `repeat` times `every` apart. `origin`
  // and `heading` place a piece's own items (in its axes) in the world.
  void Read(const Json& j, const std::string& path, bool volume, bool inPiece, const engine::Vec3* origin,
            float heading) {
    // `origin` is null for entries of the track's own lists and set for a piece's items. The
    // function calls itself for those items, one level deep at most.
    Object(j, path);
    int repeat = 1;
    if (auto it = j.find("repeat"); it != j.end()) {
      // The library tells 2 from 2.0: a number written with a decimal point is not an integer and
      // is refused.
      if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 200) {
        Refuse(path + "/repeat", "expected a whole number from 1 to 200");
      }
      repeat = static_cast<int>(it->get<int64_t>());
    }
    bool bySd = j.contains("s") || j.contains("d");
    float everyS = 0.0f;
    engine::Vec3 everyV(0.0f);
    if (auto it = j.find("every"); it != j.end()) {
      // Placement decides the form of "every": metres along the road for s and d, a vector for a
      // position. With a repeat of 1 it is checked but moves nothing, as the first copy is at zero
      // steps.
      if (bySd) {
        everyS = Number(*it, path + "/every");
      } else {
        everyV = Vector3(*it, path + "/every");
      }
    } else if (repeat > 1) {
      Refuse(path + "/every", "missing key (repeat needs it)");
    }
    if (j.contains("piece")) {
      // Stops a piece from naming itself or another piece, which could otherwise recurse without
      // end.
      if (inPiece) Refuse(path + "/piece", "a piece cannot hold pieces");
      if (j.contains("type")) Refuse(path, "needs either type or piece");
      OnlyKeys(j, path, {"piece", "s", "d", "position", "yaw", "repeat", "every"});
      std::string name = PlainName(j["piece"], path + "/piece");
      Json piece = SharedFile(library, "pieces", name, path + "/piece");
      // Errors inside a piece name both places, as in "/elements/3
      // (pieces/gate.json)/elements/0/type".
      std::string at = path + " (pieces/" + name + ".json)";
      Object(piece, at);
      OnlyKeys(piece, at, {"format", "elements", "volumes"});
      const Json& format = Need(piece, at, "format");
      if (!format.is_number_integer() || format.get<int64_t>() != 1) Refuse(at + "/format", "only format 1 is known");
      // Where the piece stands: as any item.
      if (bySd == j.contains("position")) Refuse(path, "needs either s and d or position");
      float yaw = NumberOr(j, path, "yaw", 0.0f);
      // The items are read again for each copy, because the origin and heading they are placed by
      // differ from copy to copy.
      for (int k = 0; k < repeat; ++k) {
        engine::Vec3 o;
        float h;
        if (bySd) {
          if (!road) Refuse(path + "/s", "an arena has no road");
          // With s 100 and every 50, the third copy (k = 2) stands at station 200. d stays the
          // same for all copies.
          float sk = Number(Need(j, path, "s"), path + "/s") + everyS * static_cast<float>(k);
          float dk = Number(Need(j, path, "d"), path + "/d");
          o = track.road.Place(sk, dk);
          // Taken at the copy's own station, so a row of pieces turns with the road's bends.
          h = YawOfTangent(track.road.At(sk).tangent) + yaw;
        } else {
          // Steps run in the piece's own axes: with yaw 90 and every [0, 0, 10], the third copy
          // stands 20 m along +x from the first.
          o = Vector3(j["position"], path + "/position") + Turned(everyV * static_cast<float>(k), yaw);
          h = yaw;
        }
        for (const char* list : {"elements", "volumes"}) {
          auto it = piece.find(list);
          if (it == piece.end()) continue;
          if (!it->is_array()) Refuse(at + "/" + list, "expected a list");
          for (size_t i = 0; i < it->size(); ++i) {
            Read((*it)[i], at + "/" + list + "/" + std::to_string(i), list == std::string("volumes"), true, &o, h);
          }
        }
      }
      return;
    }
    // The move into the world further down changes position and yaw only; an item placed by
    // station would ignore where the piece stands.
    if (inPiece && bySd) Refuse(path + "/s", "a piece's items stand by position in the piece's axes");
    // Checked once; the copies below start from this result.
    TrackItem first = Item(j, path, volume, road);
    // Either key marks the line as following the road; Need then insists on both.
    bool along = first.type == "DriftLine" && (j.contains("to_s") || j.contains("to_d"));
    float toS = 0.0f, toD = 0.0f;
    if (along) {
      if (!first.onRoad) Refuse(path + "/to_s", "to_s and to_d follow the road: place the line by s and d");
      toS = Number(Need(j, path, "to_s"), path + "/to_s");
      toD = Number(Need(j, path, "to_d"), path + "/to_d");
      // Also rules out a line straight across the road, where only d changes.
      if (std::fabs(toS - first.s) < 1.0f) Refuse(path + "/to_s", "expected a station at least 1 m from s");
    }
    for (int k = 0; k < repeat; ++k) {
      TrackItem item = first;
      if (repeat > 1) item.path = path + " #" + std::to_string(k + 1);
      if (item.onRoad) {
        item.s += everyS * static_cast<float>(k);
        // Both ends move by the same distance, and the curve is worked out afresh for each copy
        // because the road bends differently there.
        if (along) AlongRoad(item, toS + everyS * static_cast<float>(k), toD);
      } else {
        // Uses the item's yaw before the piece's heading is added. The block below turns the whole
        // position, so adding the heading first would turn the step twice.
        item.position += Turned(everyV * static_cast<float>(k), item.yaw);
      }
      if (origin) {
        // With origin (100, 0, 50) and heading 90, an item at (0, 0, 10) in the piece lands at
        // (110, 0, 50).
        item.position = *origin + Turned(item.position, heading);
        item.yaw += heading;
      }
      Push(volume ? volumes : elements, std::move(item));
    }
  }

  void List(const Json& j, const std::string& path, bool volume) {
    if (!j.is_array()) Refuse(path, "expected a list");
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], path + "/" + std::to_string(i), volume, false, nullptr, 0.0f);
  }
};

engine::Vec3 Colour(const Json& j, const std::string& path) {
  engine::Vec3 c = Vector3(j, path);
  for (int k = 0; k < 3; ++k) {
    // 0 and 1 are both allowed, and the path names the component that is out of range.
    if (c[k] < 0.0f || c[k] > 1.0f) Refuse(path + "/" + std::to_string(k), "expected a number from 0 to 1");
  }
  return c;
}

bool Flag(const Json& j, const std::string& path) {
  if (!j.is_boolean()) Refuse(path, "expected true or false");
  return j.get<bool>();
}

void Surfaces(const Json& j, const std::string& path, TrackData& t) {
  Object(j, path);
  OnlyKeys(j, path, {"road", "verge"});
  // A missing key leaves the value already there. The style calls this first and the track second,
  // so a track can change one surface and keep the style's other.
  if (auto it = j.find("road"); it != j.end()) t.roadSurface = Surface(*it, path + "/road");
  if (auto it = j.find("verge"); it != j.end()) t.vergeSurface = Surface(*it, path + "/verge");
}

void Walls(const Json& j, const std::string& path, TrackData& t) {
  Object(j, path);
  OnlyKeys(j, path, {"height", "gap"});
  // The present value is the fallback, so a track that gives only "gap" keeps the height its style
  // set.
  t.wallHeight = NumberOr(j, path, "height", t.wallHeight);
  t.wallGap = NumberOr(j, path, "gap", t.wallGap);
  if (t.wallHeight < 0.0f || t.wallHeight > 20.0f) Refuse(path + "/height", "expected a number from 0 to 20");
  if (t.wallGap < 0.0f || t.wallGap > 50.0f) Refuse(path + "/gap", "expected a number from 0 to 50");
}

void Camera(const Json& j, const std::string& path, TrackData& t) {
  Object(j, path);
  // "fov" of older files is read past: the field of view is the player's camera setting.
  OnlyKeys(j, path, {"height", "x", "back", "rotation", "fov"});
  // Still has to be a number, but its value is dropped.
  if (auto fov = j.find("fov"); fov != j.end()) Number(*fov, path + "/fov");
  t.cameraHeight = NumberOr(j, path, "height", t.cameraHeight);
  t.cameraX = NumberOr(j, path, "x", t.cameraX);
  t.cameraBack = NumberOr(j, path, "back", t.cameraBack);
  if (auto r = j.find("rotation"); r != j.end()) t.cameraRotation = Vector3(*r, path + "/rotation");
}

// The kind's look when no style file says otherwise: night is dark.
void KindLook(TrackData& t) {
  // Runs before the style is read, so a night style that sets just "sun" keeps this ambient and
  // sky. Other kinds keep the defaults of TrackStyle.
  if (t.kind == EventKind::Night) {
    t.look.sun = 0.12f;
    t.look.ambient = {0.05f, 0.06f, 0.10f};
    t.look.sky = {0.02f, 0.03f, 0.08f};
  }
}

// A shared style: "styles/<name>.json" (keys in FORMAT.md).
void Style(const Json& style, const std::string& at, TrackData& t) {
  // Applies the sections that are present on top of what `t` holds. They write separate fields, so
  // their order here does not matter.
  Object(style, at);
  OnlyKeys(style, at, {"format", "surfaces", "colours", "light", "walls", "kerbs", "camera", "props"});
  const Json& format = Need(style, at, "format");
  if (!format.is_number_integer() || format.get<int64_t>() != 1) Refuse(at + "/format", "only format 1 is known");
  if (auto it = style.find("surfaces"); it != style.end()) Surfaces(*it, at + "/surfaces", t);
  // For an arena this is where a wall height can be set, as the track's own "walls" key is
  // accepted only with a road.
  if (auto it = style.find("walls"); it != style.end()) Walls(*it, at + "/walls", t);
  if (auto it = style.find("camera"); it != style.end()) Camera(*it, at + "/camera", t);
  if (auto it = style.find("colours"); it != style.end()) {
    std::string p = at + "/colours";
    Object(*it, p);
    OnlyKeys(*it, p, {"road", "verge", "wall", "kerb", "kerb_stripe", "sky", "water", "pillar", "cone"});
    // Each name is tied to the field it fills. A new colour must go into the allowed keys above as
    // well, or it is refused before this table is reached.
    std::pair<const char*, engine::Vec3*> slots[] = {
        {"road", &t.look.road}, {"verge", &t.look.verge}, {"wall", &t.look.wall}, {"kerb", &t.look.kerb},
        {"kerb_stripe", &t.look.kerbStripe}, {"sky", &t.look.sky}, {"water", &t.look.water},
        {"pillar", &t.look.pillar}, {"cone", &t.look.cone}};
    for (auto [name, slot] : slots) {
      if (auto c = it->find(name); c != it->end()) *slot = Colour(*c, p + "/" + name);
    }
  }
  if (auto it = style.find("light"); it != style.end()) {
    std::string p = at + "/light";
    Object(*it, p);
    OnlyKeys(*it, p, {"sun", "ambient"});
    t.look.sun = NumberOr(*it, p, "sun", t.look.sun);
    if (t.look.sun < 0.0f || t.look.sun > 4.0f) Refuse(p + "/sun", "expected a number from 0 to 4");
    if (auto a = it->find("ambient"); a != it->end()) t.look.ambient = Colour(*a, p + "/ambient");
  }
  if (auto it = style.find("kerbs"); it != style.end()) {
    std::string p = at + "/kerbs";
    Object(*it, p);
    OnlyKeys(*it, p, {"width", "radius"});
    t.look.kerbWidth = NumberOr(*it, p, "width", t.look.kerbWidth);
    t.look.kerbRadius = NumberOr(*it, p, "radius", t.look.kerbRadius);
    // 0 is allowed and means no kerbs: TrackBuilder's Kerbs returns at once for a width of 0, and
    // no turn is tighter than a radius of 0.
    if (t.look.kerbWidth < 0.0f || t.look.kerbWidth > 5.0f) Refuse(p + "/width", "expected a number from 0 to 5");
    if (t.look.kerbRadius < 0.0f || t.look.kerbRadius > 1000.0f) Refuse(p + "/radius", "expected a number from 0 to 1000");
  }
  if (auto it = style.find("props"); it != style.end()) {
    std::string p = at + "/props";
    Object(*it, p);
    OnlyKeys(*it, p, {"pillars", "cones"});
    if (auto f = it->find("pillars"); f != it->end()) t.look.pillars = Flag(*f, p + "/pillars");
    if (auto f = it->find("cones"); f != it->end()) t.look.cones = Flag(*f, p + "/cones");
  }
}

// Reads the whole document. The order matters: the kind decides which keys are allowed, the style
// comes before the track's own values, and the road is built before the items that stand on it.
TrackData Read(const Json& root, const TrackLibrary& library) {
  Object(root, "");
  TrackData t;
  const Json& format = Need(root, "", "format");
  if (!format.is_number_integer() || format.get<int64_t>() != 1) Refuse("/format", "only format 1 is known");
  std::string eventName = Text(Need(root, "", "event"), "/event");
  // A track without an event has nothing to take its kind from, so "kind" becomes a required key.
  if (eventName == "none") {
    t.noEvent = true;
    t.kind = KindNamed(Text(Need(root, "", "kind"), "/kind"), "/kind");
  } else {
    t.event = EventNamed(eventName, "/event");
    t.kind = KindOf(t.event);
  }
  bool road = HasRoad(t.kind);
  // A key of the other sort of track, such as "road" in an arena event, is refused as unknown
  // instead of being skipped silently.
  if (road) {
    OnlyKeys(root, "", {"format", "event", "kind", "style", "road", "walls", "surfaces", "start", "waypoints",
                        "camera", "elements", "volumes"});
  } else {
    OnlyKeys(root, "", {"format", "event", "kind", "style", "arena", "surfaces", "camera", "elements", "volumes"});
  }
  // With a real event the key is optional and changes nothing; it just has to agree with the kind
  // the event gives.
  if (auto it = root.find("kind"); it != root.end() && !t.noEvent) {
    std::string kind = Text(*it, "/kind");
    if (kind != KindName(t.kind)) {
      Refuse("/kind", "\"" + kind + "\" but " + std::string(LeaderboardValueName(t.event)) + " is a " +
                          KindName(t.kind) + " event");
    }
  }
  // The kind's defaults, then the style (the kind's own when none is named), then the track's keys.
  KindLook(t);
  if (auto it = root.find("style"); it != root.end()) {
    t.style = PlainName(*it, "/style");
    Style(SharedFile(library, "styles", t.style, "/style"), "/style (styles/" + t.style + ".json)", t);
  } else {
    t.style = KindName(t.kind);
    // Unlike a style named by the track, the kind's own may be missing, and the defaults then
    // stand. One that exists but is not JSON is still refused.
    std::optional<std::string> text = library ? library("styles", t.style) : std::nullopt;
    if (text) {
      std::string at = "/style (styles/" + t.style + ".json)";
      Json style;
      try {
        style = Json::parse(text->begin(), text->end());
      } catch (const Json::exception& e) {
        Refuse(at, std::string("not JSON: ") + e.what());
      }
      Style(style, at, t);
    }
  }
  // After the style, so the track's own values win.
  if (auto it = root.find("surfaces"); it != root.end()) Surfaces(*it, "/surfaces", t);
  if (auto it = root.find("camera"); it != root.end()) Camera(*it, "/camera", t);
  if (road) {
    // Drift is the one kind driven as a circuit; the mountain and night roads stay open.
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
      // Only a carrier for three checked numbers: v.y holds the point's z and v.z its width. A
      // point [10, 20, 8, 3] ends as x 10, z 20, width 8 and height 3.
      engine::Vec3 v(Number(point[0], p + "/0"), Number(point[1], p + "/1"), Number(point[2], p + "/2"));
      if (!(v.z > 0.0f) || v.z > 100.0f) Refuse(p + "/2", "expected a width above 0 and at most 100 m");
      float y = point.size() == 4 ? Number(point[3], p + "/3") : 0.0f;
      if (std::fabs(y) > 2000.0f) Refuse(p + "/3", "expected a height within 2000 m");
      t.roadPoints.push_back({v.x, v.y, v.z, y});
    }
    if (auto it = root.find("walls"); it != root.end()) Walls(*it, "/walls", t);
    // A circuit's car starts 10 m behind a finish at station 0; an open road's 15 m after its
    // start.
    t.finishStation = 0.0f;
    t.grid = t.closedRoad ? 10.0f : 15.0f;
    if (auto it = root.find("start"); it != root.end()) {
      const Json& start = Object(*it, "/start");
      OnlyKeys(start, "/start", {"finish_s", "grid"});
      // Once "start" is present both keys are required, so a finish cannot be moved while the grid
      // quietly keeps its default.
      t.finishStation = Number(Need(start, "/start", "finish_s"), "/start/finish_s");
      t.grid = Number(Need(start, "/start", "grid"), "/start/grid");
    }
    if (auto it = root.find("waypoints"); it != root.end()) {
      const Json& waypoints = Object(*it, "/waypoints");
      OnlyKeys(waypoints, "/waypoints", {"spacing"});
      t.waypointSpacing = Positive(Need(waypoints, "/waypoints", "spacing"), "/waypoints/spacing");
      // With the road held to 50 km, this also bounds the number of waypoint objects to 50,000.
      if (t.waypointSpacing < 1.0f) Refuse("/waypoints/spacing", "expected at least 1 m");
    }
    t.road = RoadPath(t.roadPoints, t.closedRoad);
    // RoadPath does not sample a road above kMaxLength and leaves its length at 0, so one test
    // covers both cases.
    if (!(t.road.length() > 0.0f)) Refuse("/road/points", "the road has no length or is longer than 50 km");
    // Needs the built road for its length. On 500 m a spacing of 200 gives 2 waypoints and is
    // refused; 150 gives 3 and passes.
    if (t.WaypointCount() < 3) {
      Refuse("/waypoints/spacing", "gives " + std::to_string(t.WaypointCount()) +
                                       " waypoints on a road of " + std::to_string(static_cast<int>(t.road.length())) +
                                       " m; a lapped or point-to-point event needs at least 3");
    }
  } else {
    const Json& arena = Object(Need(root, "", "arena"), "/arena");
    OnlyKeys(arena, "/arena", {"size", "walls"});
    if (auto it = arena.find("walls"); it != arena.end()) t.arenaWalls = Flag(*it, "/arena/walls");
    const Json& size = Need(arena, "/arena", "size");
    if (!size.is_array() || size.size() != 2) Refuse("/arena/size", "expected two numbers");
    t.arenaSize = {Positive(size[0], "/arena/size/0"), Positive(size[1], "/arena/size/1")};
  }
  // Made after the road, since pieces and drift lines ask it for places while they are read.
  ItemReader items{t, library, t.elements, t.volumes, road};
  if (auto it = root.find("elements"); it != root.end()) items.List(*it, "/elements", false);
  if (auto it = root.find("volumes"); it != root.end()) items.List(*it, "/volumes", true);
  return t;
}

}  // namespace

EventKind KindOf(Leaderboard board) {
  // Goes by the enum's numeric order: board 13 is an obstacle course, 14 a drift. Inserting or
  // reordering boards means changing these limits, and a number past 27 counts as night.
  int b = static_cast<int>(board);
  if (b <= 4) return EventKind::Tutorial;
  if (b <= 13) return EventKind::ObstacleCourse;
  if (b <= 23) return EventKind::Drift;
  if (b <= 27) return EventKind::Mountain;
  return EventKind::Night;
}

// These names are used twice: as the "kind" value in a track and as the file name of the kind's
// own style. Changing one changes which style file is looked for.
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
  // The first entry of that name wins. Flags are found here too, as 1 or 0.
  for (const auto& [k, v] : numbers) {
    if (k == name) return v;
  }
  return fallback;
}

engine::Vec3 TrackItem::Vector(std::string_view name, engine::Vec3 fallback) const {
  // TrackBuilder's Items passes 1e9 as the fallback to tell whether "reset" was given. That works
  // because Number refuses values beyond 1e7, so a file cannot hold it.
  for (const auto& [k, v] : vectors) {
    if (k == name) return v;
  }
  return fallback;
}

int TrackData::WaypointCount() const {
  if (!HasRoad(kind) || !(waypointSpacing > 0.0f)) return 0;
  // Rounded down so that no waypoint lies past the road's length: 1000 m at a spacing of 30 gives
  // 33, the last at 960 m. On a circuit the remaining 40 m lead back to the first.
  return static_cast<int>(std::floor(road.length() / waypointSpacing));
}

std::string TrackError::Text() const {
  // Reads as "file: /road/points/2/2: reason", with "(document)" standing for an empty path.
  return file + ": " + (path.empty() ? std::string("(document)") : path) + ": " + message;
}

TrackLibrary AssetTrackLibrary() {
  return [](std::string_view folder, std::string_view name) -> std::optional<std::string> {
    // Only the two folders, and names the reader has checked to be plain.
    if (folder != "styles" && folder != "pieces") return std::nullopt;
    std::filesystem::path file =
        engine::Resources::AssetRoot() / "tracks" / std::string(folder) / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is reported as absent; the caller decides whether that is an
    // error.
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

std::optional<TrackData> ReadTrackData(std::string_view text, const std::string& file, TrackError& error) {
  return ReadTrackData(text, file, error, AssetTrackLibrary());
}

std::optional<TrackData> ReadTrackData(std::string_view text, const std::string& file, TrackError& error,
                                       const TrackLibrary& library) {
  // Reset before reading, so a message left from an earlier call is gone even when this one
  // succeeds.
  error = TrackError{file, {}, {}};
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    error.message = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
  try {
    // A Refusal brings its own path. An exception from the JSON library itself has none, so its
    // message is reported against the whole document.
    return Read(root, library);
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
  // An empty file opens without trouble and gives an empty text, which ReadTrackData then reports
  // as not JSON.
  text << in.rdbuf();
  return ReadTrackData(text.str(), path.string(), error);
}

std::filesystem::path TrackFileOf(Leaderboard board) {
  // The name comes from the fixed table of values, never from the save.
  std::string name(IsValidLeaderboard(board) ? LeaderboardValueName(board) : std::string_view("none"));
  // A board outside the valid range leads to "none.json"; whether that file exists is not checked
  // here.
  return engine::Resources::AssetRoot() / "tracks" / (name + ".json");
}

}  // namespace game
