/*
 * Audits a built track against driving and layout limits, writing measurements and readable
 * failure texts into an Audit. AuditTrack is the entry: the event kind sends it to the road checks
 * or the arena checks, then it tallies items by type. A broken rule adds a text and the audit
 * mostly carries on, so one run can report many. The road checks treat a sample's index as its
 * distance in metres. Elements are matched to scene objects by position in the list, so the
 * "Elements" children must keep the order of track.elements.
 */
#include "TrackAudit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/play/track/DirectionChecker.h"
#include "game/play/track/TrackBuilder.h"

namespace trackcheck {

namespace {

using engine::Vec3;
using game::RoadPath;

constexpr float kHairpin = 15.0f;        // m: the tightest turn a road may have
constexpr float kPadAcross = 30.0f;      // m: donut and spin pads at least this wide
constexpr float kWallClearance = 0.75f;  // m between an element's middle and a wall
constexpr float kAlongX = 15.0f;         // Degrees: speed traps and near misses read world-x speed

// Length on plan. Height is dropped, so two points one above the other are 0 m apart.
float Ground(const Vec3& p) { return std::hypot(p.x, p.z); }

// The road at the sample nearest to p, with p's offset to its right.
struct Near {
  RoadPath::Sample at;
  float lateral = 0.0f;
  // Horizontal distance to the sample. Past the end of an open road it grows while lateral can
  // stay near zero, so tests for being on the road need both.
  float distance = 0.0f;
};

// The height difference is cleared before measuring, so lateral (positive to the right) and
// distance both lie on plan even on a slope.
Near NearestTo(const RoadPath& road, const Vec3& p) {
  Near n;
  n.at = game::TrackBuilder::NearestOnRoad(road, p);
  Vec3 off = p - n.at.position;
  off.y = 0.0f;
  n.lateral = glm::dot(off, n.at.right);
  n.distance = glm::length(off);
  return n;
}

// Degrees between a horizontal direction and the world x axis (either way).
float OffWorldX(const Vec3& direction) {
  // The absolute value makes +x and -x count alike, and (1, 0, 1) gives 45 degrees. The floor
  // avoids dividing by zero: a vertical or zero direction comes out as 90 degrees. The clamp keeps
  // rounding from pushing acos out of its domain.
  float c = std::fabs(direction.x) / std::max(1e-6f, std::hypot(direction.x, direction.z));
  return glm::degrees(std::acos(std::clamp(c, 0.0f, 1.0f)));
}

// The way a car drives through a speed trap: across the box's thinner side.
Vec3 CrossingOf(const game::TrackItem& item, const engine::Transform& t) {
  // An item without a size counts as 1 by 3 by 12, thinner in x, so it is crossed along right(). A
  // square box is too.
  Vec3 size = item.Vector("size", Vec3(1.0f, 3.0f, 12.0f));
  return size.x <= size.z ? t.right() : t.forward();
}

// Pads must also meet kPadAcross; the challenge types count only as rings, which are tested
// against walls.
bool IsPad(const std::string& type) { return type == "Donut" || type == "SpinZone"; }
bool IsRing(const std::string& type) { return IsPad(type) || type == "DonutChallenge" || type == "SpinChallenge"; }

// The fallback radii give pads 16 m and 12 m across, both under kPadAcross, so a pad passes the
// width check only with a radius of at least 15 set on the item.
float RingRadius(const game::TrackItem& item) {
  if (item.type == "Donut") return item.Number("radius", 8.0f);
  if (item.type == "SpinZone") return item.Number("radius", 6.0f);
  return item.Number("radius", 8.0f);
}

// A lap's time from the road's corners: as fast as 0.6 g of side grip allows, up to 40 m/s,
// gaining 4 m/s^2 and braking 7 m/s^2.
float LapEstimate(const game::TrackData& track) {
  const RoadPath& road = track.road;
  const auto& samples = road.samples();
  int n = static_cast<int>(samples.size());
  // The corner window below covers eleven samples, five either side of the middle one. Shorter
  // roads get an estimate of 0.
  if (n < 12) return 0.0f;
  std::vector<float> limit(static_cast<size_t>(n), 40.0f);
  for (int i = 0; i < n; ++i) {
    // A circuit wraps round, and adding n first keeps the index from going negative: i = 2 of 100
    // gives 97. An open road's window is cut short at its ends instead.
    int a = road.closed() ? (i - 5 + n) % n : std::max(0, i - 5);
    int b = road.closed() ? (i + 5) % n : std::min(n - 1, i + 5);
    float span = static_cast<float>(road.closed() ? 10 : b - a);
    float angle = std::acos(std::clamp(glm::dot(samples[static_cast<size_t>(a)].tangent, samples[static_cast<size_t>(b)].tangent), -1.0f, 1.0f));
    // Radius is arc over angle and v^2 = a * r with a = 6 m/s^2. Turning 0.5 rad in 10 m is a 20 m
    // radius, so sqrt(120), about 11 m/s.
    if (angle > 1e-4f && span > 0.0f) limit[static_cast<size_t>(i)] = std::min(40.0f, std::sqrt(6.0f * span / angle));
  }
  // Forward (gaining) and backward (braking) passes, twice round a circuit.
  std::vector<float> v = limit;
  // On a circuit the speed at the start depends on the end of the lap, so a second round carries
  // on what the first brought across the seam.
  int rounds = road.closed() ? 2 : 1;
  for (int r = 0; r < rounds; ++r) {
    for (int k = 1; k <= n; ++k) {
      int i = k % n, p = (k - 1) % n;
      if (!road.closed() && k == n) break;
      // v^2 grows by 2 * a * d over one metre: 2 * 4 * 1 = 8. From 10 m/s the next sample can
      // reach sqrt(108), about 10.4 m/s. The braking pass uses 2 * 7 * 1 = 14 the same way.
      v[static_cast<size_t>(i)] = std::min(v[static_cast<size_t>(i)], std::sqrt(v[static_cast<size_t>(p)] * v[static_cast<size_t>(p)] + 8.0f));
    }
    for (int k = n - 1; k >= 0; --k) {
      int i = k, q = (k + 1) % n;
      if (!road.closed() && k == n - 1) continue;
      v[static_cast<size_t>(i)] = std::min(v[static_cast<size_t>(i)], std::sqrt(v[static_cast<size_t>(q)] * v[static_cast<size_t>(q)] + 14.0f));
    }
  }
  if (!road.closed()) v[0] = 0.0f;
  float time = 0.0f;
  // An open road is timed from the grid to 5 m before its end. Clamping from first keeps the
  // bounds of the next clamp in order; a grid past the finish leaves an empty range and a time of
  // 0.
  int from = road.closed() ? 0 : std::clamp(static_cast<int>(track.grid), 0, n - 1);
  int to = road.closed() ? n : std::clamp(static_cast<int>(road.length() - 5.0f), from, n - 1);
  // A metre at 20 m/s adds 0.05 s. The 3 m/s floor prevents division by zero.
  for (int i = from; i < to; ++i) time += 1.0f / std::max(v[static_cast<size_t>(i)], 3.0f);
  return time;
}

void RoadChecks(engine::World& world, const game::TrackData& track, Audit& out) {
  const RoadPath& road = track.road;
  const auto& samples = road.samples();
  int n = static_cast<int>(samples.size());
  out.length = road.length();
  // Openness alone picks the limits: an open road is held to the narrower widths and steeper
  // gradient whatever its event kind.
  bool mountain = !road.closed();
  float leastWidth = mountain ? 10.0f : 14.0f, mostWidth = mountain ? 12.0f : 18.0f;
  float steepest = mountain ? 0.10f : 0.03f;
  // The minima start huge so the first measurement replaces them. The maxima are not reset here
  // and build on what out already holds, so pass in a fresh Audit.
  out.minWidth = 1e9f;
  out.minRadius = 1e9f;
  float tightestAt = 0.0f;
  for (int i = 0; i < n; ++i) {
    const RoadPath::Sample& s = samples[static_cast<size_t>(i)];
    out.minWidth = std::min(out.minWidth, s.width);
    out.maxWidth = std::max(out.maxWidth, s.width);
    int a = road.closed() ? (i - 5 + n) % n : std::max(0, i - 5);
    int b = road.closed() ? (i + 5) % n : std::min(n - 1, i + 5);
    float span = static_cast<float>(road.closed() ? 10 : b - a);
    // Only an open road of fewer than six samples gets here with so short a window; skipping it
    // also avoids dividing by a zero span.
    if (span < 5.0f) continue;
    const RoadPath::Sample& sa = samples[static_cast<size_t>(a)];
    const RoadPath::Sample& sb = samples[static_cast<size_t>(b)];
    float angle = std::acos(std::clamp(glm::dot(sa.tangent, sb.tangent), -1.0f, 1.0f));
    // Turning 0.8 rad in 10 m gives 12.5 m, which fails kHairpin. A nearly straight window counts
    // as 1e9 instead of dividing by almost nothing.
    float radius = angle > 1e-4f ? span / angle : 1e9f;
    if (radius < out.minRadius) {
      out.minRadius = radius;
      tightestAt = s.s;
    }
    // Rise is taken across the whole window, which evens out small bumps. A rise of 0.4 m in 10 m
    // is 4 %: too steep for a circuit, fine for an open road.
    out.maxGradient = std::max(out.maxGradient, std::fabs(sb.position.y - sa.position.y) / span);
  }
  if (out.minRadius < kHairpin) {
    out.failures.push_back(fmt::format("radius {:.1f} m at s = {:.0f}, tighter than {:.0f} m", out.minRadius, tightestAt, kHairpin));
  }
  // The small tolerance lets a width exactly on a limit pass despite float rounding.
  if (out.minWidth < leastWidth - 0.01f || out.maxWidth > mostWidth + 0.01f) {
    out.failures.push_back(fmt::format("width {:.1f} to {:.1f} m, outside {:.0f} to {:.0f} m", out.minWidth, out.maxWidth,
                                       leastWidth, mostWidth));
  }
  if (out.maxGradient > steepest + 1e-4f) {
    out.failures.push_back(fmt::format("gradient {:.1f} %, steeper than {:.0f} %", out.maxGradient * 100.0f, steepest * 100.0f));
  }
  // The road never passes near itself: two stretches apart along it keep their walls apart.
  bool reported = false;
  // Stepping both loops by two tests about a quarter of the pairs, and the search stops at the
  // first hit, so at most one such failure is reported.
  for (int i = 0; i < n && !reported; i += 2) {
    const RoadPath::Sample& p = samples[static_cast<size_t>(i)];
    for (int j = i + 1; j < n && !reported; j += 2) {
      const RoadPath::Sample& q = samples[static_cast<size_t>(j)];
      float along = static_cast<float>(j - i);
      // On a circuit the shorter way round counts: samples 10 and 990 of 1000 are 20 m apart, not
      // 980.
      if (road.closed()) along = std::min(along, static_cast<float>(n) - along);
      // Two half widths, a wall gap on each road and 2 m to spare: two 16 m stretches with 1 m
      // gaps need 20 m.
      float apart = (p.width + q.width) * 0.5f + 2.0f * track.wallGap + 2.0f;
      // Stretches close along the road are naturally close on plan, as are the two legs of a bend,
      // so they are exempt.
      if (along < std::max(60.0f, 3.0f * apart)) continue;
      // Height is ignored, so a road passing over itself is reported too.
      float d = Ground(p.position - q.position);
      if (d < apart) {
        out.failures.push_back(fmt::format("the road passes near itself: s = {:.0f} and s = {:.0f} are {:.1f} m apart", p.s, q.s, d));
        reported = true;
      }
    }
  }
  CheckWaypoints(world, track, out.failures, out.waypoints);

  // The grid on the road.
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    Near g = NearestTo(road, marker->transform().position());
    // The marker must be at least 1 m inside the edge: within 7 m of the centreline on a 16 m
    // road.
    if (std::fabs(g.lateral) > g.at.width * 0.5f - 1.0f) out.failures.push_back("the grid is off the road");
    if (mountain) {
      game::RoadPath::Sample finish = road.At(road.length() - 5.0f);
      // This is the straight-line distance, so a long road that winds back towards its grid can
      // still fail.
      out.gridToFinish = Ground(finish.position - marker->transform().position());
      if (out.gridToFinish < 100.0f) {
        out.failures.push_back(fmt::format("the finish is {:.0f} m from the grid, nearer than 100 m", out.gridToFinish));
      }
    }
  }

  // Elements: on the ground, clear of the walls, speed traps along world x, pads clear of walls.
  bool level = true;
  // One sample 1 cm or more off zero height marks the road as climbing, which changes the ground
  // height expected beside it.
  for (const auto& s : samples) level = level && std::fabs(s.position.y) < 0.01f;
  engine::GameObject* group = world.Find("Elements");
  // Element k is checked against child k, and the loop ends with the shorter list.
  for (size_t k = 0; group && k < track.elements.size() && k < group->transform().children().size(); ++k) {
    const game::TrackItem& item = track.elements[k];
    engine::Transform* t = group->transform().children()[k];
    Vec3 p = t->position();
    Near at = NearestTo(road, p);
    float wall = at.at.width * 0.5f + track.wallGap;
    bool onRoad = std::fabs(at.lateral) <= at.at.width * 0.5f && at.distance <= at.at.width * 0.5f + 0.01f;
    // The ground at p: the road's height within the walls and on a climbing road's shoulders,
    // else the flat verge.
    float ground = (level ? 0.0f : at.at.position.y);
    if (onRoad) ground = at.at.position.y;
    if (std::fabs(p.y - ground) > 0.6f) {
      out.failures.push_back(fmt::format("{} ({}) stands {:.1f} m off the ground", t->gameObject()->name, item.path, p.y - ground));
    }
    // The inner fabs folds left and right together and the outer one measures the gap to the wall
    // line. With the wall at 9 m, a lateral of -8.5 is 0.5 m away and fails. The distance test
    // leaves out points beyond an open road's end.
    if (std::fabs(std::fabs(at.lateral) - wall) < kWallClearance && at.distance <= wall + kWallClearance) {
      out.failures.push_back(fmt::format("{} ({}) stands on a wall", t->gameObject()->name, item.path));
    }
    if (item.type == "SpeedTrap") {
      float off = OffWorldX(CrossingOf(item, *t));
      float roadOff = OffWorldX(at.at.tangent);
      // Between the walls the road must run near world x as well as the trap; outside them only
      // the trap's own crossing direction counts.
      if (off > kAlongX || (at.distance <= wall && roadOff > kAlongX)) {
        out.failures.push_back(fmt::format("{} ({}) is crossed {:.0f} degrees off world x (the road {:.0f})",
                                           t->gameObject()->name, item.path, off, roadOff));
      }
    }
    if (IsRing(item.type)) {
      float r = RingRadius(item);
      if (IsPad(item.type) && 2.0f * r < kPadAcross) {
        out.failures.push_back(fmt::format("{} ({}) is {:.0f} m across, under {:.0f} m", t->gameObject()->name, item.path, 2.0f * r, kPadAcross));
      }
      // The ring is sampled at 24 points, 15 degrees apart. All inside the walls or all outside is
      // fine; a mix means that the ring crosses one.
      int inside = 0, outside = 0;
      for (int q = 0; q < 24; ++q) {
        float a = glm::radians(15.0f * static_cast<float>(q));
        Near e = NearestTo(road, p + Vec3(std::sin(a), 0.0f, std::cos(a)) * r);
        float w = e.at.width * 0.5f + track.wallGap;
        (std::fabs(e.lateral) < w && e.distance < w + 1.0f ? inside : outside)++;
      }
      if (inside > 0 && outside > 0) {
        out.failures.push_back(fmt::format("{} ({}): its ring crosses a wall", t->gameObject()->name, item.path));
      }
    }
  }
  // Water brings the car back onto the road.
  if (engine::GameObject* volumes = world.Find("Volumes")) {
    for (engine::Transform* v : volumes->transform().children()) {
      // rfind from position 0 is a prefix test, so numbered or suffixed names match too.
      if (v->gameObject()->name.rfind("OutOfBoundsReset", 0) != 0) continue;
      if (v->childCount() == 0) {
        out.failures.push_back(v->gameObject()->name + " has no reset point");
        continue;
      }
      Vec3 point = v->GetChild(0)->position();
      Near at = NearestTo(road, point);
      if (std::fabs(at.lateral) > at.at.width * 0.5f || at.distance > at.at.width * 0.5f + 0.01f ||
          std::fabs(point.y - at.at.position.y) > 1.0f) {
        out.failures.push_back(v->gameObject()->name + ": its reset point is off the road");
      }
    }
  }
  out.lapTime = LapEstimate(track);
}

void ArenaChecks(engine::World& world, const game::TrackData& track, Audit& out) {
  out.lapTime = track.kind == game::EventKind::Tutorial ? 60.0f : 120.0f;
  // The arena is centred on the world origin, and arenaSize.y is its extent along z.
  float hx = track.arenaSize.x * 0.5f, hz = track.arenaSize.y * 0.5f;
  auto inside = [&](const Vec3& p, float margin) {
    return std::fabs(p.x) <= hx - margin && std::fabs(p.z) <= hz - margin;
  };
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    if (!inside(marker->transform().position(), 2.0f)) out.failures.push_back("the start is outside the arena");
  }
  engine::GameObject* group = world.Find("Elements");
  for (size_t k = 0; group && k < track.elements.size() && k < group->transform().children().size(); ++k) {
    const game::TrackItem& item = track.elements[k];
    engine::Transform* t = group->transform().children()[k];
    Vec3 p = t->position();
    std::string name = t->gameObject()->name + " (" + item.path + ")";
    if (std::fabs(p.y) > 0.6f) out.failures.push_back(fmt::format("{} stands {:.1f} m off the ground", name, p.y));
    // A ring's whole circle must fit with 1 m to spare: radius 15 keeps its centre 16 m from the
    // walls.
    float margin = IsRing(item.type) ? RingRadius(item) + 1.0f : kWallClearance;
    if (!inside(p, margin)) out.failures.push_back(name + " is not clear of the arena's walls");
    if (IsPad(item.type) && 2.0f * RingRadius(item) < kPadAcross) {
      out.failures.push_back(fmt::format("{} is {:.0f} m across, under {:.0f} m", name, 2.0f * RingRadius(item), kPadAcross));
    }
    if (item.type == "SpeedTrap" && OffWorldX(CrossingOf(item, *t)) > kAlongX) {
      out.failures.push_back(fmt::format("{} is crossed {:.0f} degrees off world x", name, OffWorldX(CrossingOf(item, *t))));
    }
  }
  if (engine::GameObject* volumes = world.Find("Volumes")) {
    for (engine::Transform* v : volumes->transform().children()) {
      if (v->gameObject()->name.rfind("OutOfBoundsReset", 0) != 0) continue;
      // The child count is tested first because GetChild(0) is used only once a child is known to
      // exist.
      if (v->childCount() == 0 || !inside(v->GetChild(0)->position(), 1.0f) || std::fabs(v->GetChild(0)->position().y) > 1.0f) {
        out.failures.push_back(v->gameObject()->name + ": its reset point is not on the arena's ground");
      }
    }
  }
}

}  // namespace

// Walks the centreline in half-metre steps, asking the checker for the closest waypoint and
// comparing the answers with the expected order. A missing checker ends the check at once and
// leaves waypoints unchanged.
void CheckWaypoints(engine::World& world, const game::TrackData& track, std::vector<std::string>& failures,
                    int& waypoints) {
  engine::GameObject* waypointsObject = world.Find("Waypoints");
  auto* checker = waypointsObject ? waypointsObject->GetComponent<game::DirectionChecker>() : nullptr;
  if (!checker) {
    failures.push_back("no Waypoints with a direction checker");
    return;
  }
  // Keep this ahead of the waypoint count and the closest-waypoint queries.
  checker->InitWaypoints();
  int n = static_cast<int>(checker->waypoints.size());
  waypoints = n;
  if (n < 3) failures.push_back(fmt::format("{} waypoints, fewer than 3", n));
  const RoadPath& road = track.road;
  float start = road.closed() ? track.finishStation : 0.0f;
  // A circuit's walk covers one full lap from the finish, so s can exceed the road's length and
  // At() must accept such stations.
  float end = road.closed() ? start + road.length() : road.length();
  // Along the centreline the closest waypoint only moves on, one index at a time, and visits each.
  int last = checker->FindClosestWaypoint(road.At(start).position);
  if (last != 0) failures.push_back(fmt::format("the finish's nearest waypoint is {}, not 0", last));
  std::vector<bool> seen(static_cast<size_t>(std::max(n, 0)), false);
  if (last >= 0) seen[static_cast<size_t>(last)] = true;
  for (float s = start + 0.5f; s < end; s += 0.5f) {
    int closest = checker->FindClosestWaypoint(road.At(s).position);
    if (closest == last) continue;
    // Besides the next index, a circuit may step from its last waypoint back to 0: with eight
    // waypoints, from 7 to 0.
    bool onward = closest == last + 1 || (road.closed() && last == n - 1 && closest == 0);
    if (!onward) {
      failures.push_back(fmt::format("at s = {:.1f} m the closest waypoint goes from {} to {}", s, last, closest));
      // The walk ends at the first jump, so waypoints not yet reached are then also reported below
      // as never the closest.
      break;
    }
    seen[static_cast<size_t>(closest)] = true;
    last = closest;
  }
  for (int i = 0; i < n; ++i) {
    if (!seen[static_cast<size_t>(i)]) failures.push_back(fmt::format("waypoint {} is never the closest", i));
  }
  // The grid's nearest waypoint is waypoint 0.
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    int nearest = checker->FindClosestWaypoint(marker->transform().position());
    if (nearest != 0) failures.push_back(fmt::format("the grid's nearest waypoint is {}, not 0", nearest));
  } else {
    failures.push_back("no PlayerPrefabPosition");
  }
  // The finish line spans the road from edge to edge.
  engine::GameObject* line = world.Find("FinishLine");
  auto* box = line ? line->GetComponent<engine::BoxCollider>() : nullptr;
  if (!box) {
    failures.push_back("no FinishLine trigger");
    return;
  }
  // A lapped track's line lies at waypoint 0, not at the last one: else the step onto the new lap
  // reads as reversing over the line.
  if (road.closed() && !checker->FinishLiesAtFirstWaypoint(line->transform().position())) {
    failures.push_back(fmt::format("the finish line lies nearer waypoint {} than waypoint 0", n - 1));
  }
  float finishS = road.closed() ? track.finishStation : road.length() - 5.0f;
  RoadPath::Sample at = road.At(finishS);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 edge = at.position + at.right * (side * (at.width * 0.5f + track.wallGap));
    // Each wall point, raised 0.5 m, is moved into the line's own space, so the box's half sizes
    // can be compared directly however the line is turned. Height is not compared.
    Vec3 local = line->transform().InverseTransformPoint(edge + Vec3(0.0f, 0.5f, 0.0f));
    if (std::fabs(local.x) > box->size().x * 0.5f || std::fabs(local.z) > box->size().z * 0.5f) {
      failures.push_back(fmt::format("the finish line does not reach the {} wall", side < 0 ? "left" : "right"));
    }
  }
}

// Failures and counts are added to what out holds; nothing is cleared first.
void AuditTrack(engine::World& world, const game::TrackData& track, Audit& out) {
  if (!world.Find("PlayerPrefabPosition")) out.failures.push_back("no PlayerPrefabPosition");
  if (world.FindGameObjectsWithTag("EventGround").empty()) out.failures.push_back("no ground tagged EventGround");
  if (game::HasRoad(track.kind)) {
    RoadChecks(world, track, out);
  } else {
    ArenaChecks(world, track, out);
  }
  for (const game::TrackItem& item : track.elements) out.counts[item.type]++;
  for (const game::TrackItem& item : track.volumes) out.counts[item.type]++;
  if (engine::GameObject* group = world.Find("Elements")) {
    for (engine::Transform* t : group->transform().children()) {
      if (t->gameObject()->name.rfind("DriftLine", 0) != 0) continue;
      int dots = 0;
      // The comparison yields 0 or 1, so this counts the children whose names start with "Dot_".
      for (engine::Transform* c : t->children()) dots += c->gameObject()->name.rfind("Dot_", 0) == 0;
      out.counts["DriftLineDot"] += dots;
      if (dots < 4 || dots > 10) out.failures.push_back(fmt::format("{} has {} dots, not 4 to 10", t->gameObject()->name, dots));
    }
  }
  if (engine::GameObject* pillars = world.Find("Pillars")) out.counts["Pillar"] += pillars->transform().childCount();
  // Adding zero puts the key in place, so a track without such objects still lists a count of 0.
  out.counts["SolidObject"] += 0;
  // Pillars can stand in for solid objects, so this must follow both the item tally and the pillar
  // count.
  if (out.counts["SolidObject"] + out.counts["Pillar"] == 0) out.failures.push_back("no SolidObject beside a run along world x");
  if (engine::GameObject* cones = world.Find("Cones")) out.counts["Cone"] += cones->transform().childCount();
}

}  // namespace trackcheck
