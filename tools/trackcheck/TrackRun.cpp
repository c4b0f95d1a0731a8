#include "TrackRun.h"

#include "TrackAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/GameStates.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/progression/EventChallengeManager.h"
#include "game/scenes/EventScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneNames.h"

namespace trackcheck {

namespace {

constexpr float kFrame = 1.0f / 64.0f;

// Counts the car's collisions with the walls.
class WallCounter : public engine::Behaviour {
 public:
  int* hits = nullptr;
  void OnCollisionEnter(const engine::Collision& c) override {
    if (c.gameObject && c.gameObject->CompareTag("Wall") && hits) ++*hits;
  }
};

}  // namespace

bool TrackRun::Load(int scene, std::string& error) {
  int board = scene - game::SceneNames::kFirstEvent;
  if (board < 0 || board >= game::SceneNames::kEventCount) {
    error = fmt::format("scene {} is no event scene", scene);
    return false;
  }
  game::TrackError trackError;
  auto track = game::LoadTrackFile(game::TrackFileOf(static_cast<game::Leaderboard>(board)), trackError);
  if (!track) {
    error = trackError.Text();
    return false;
  }
  track_ = std::move(*track);
  world_.MakeCurrent();
  game::InstallControls(world_);
  game::RegisterGameScenes(world_.scenes());
  if (!world_.LoadSceneNow(scene) || !world_.Find("GameEntryPoint")) {
    error = fmt::format("scene {} did not build: {}", scene, game::EventScene::LastError());
    return false;
  }
  return true;
}

void TrackRun::CheckLayout(Figures& out) {
  if (!game::HasRoad(track_.kind)) return;
  CheckWaypoints(world_, track_, out.failures, out.waypoints);
  // The steepest climb or fall along the road: under 10 % on a one-run road, 3 % on a circuit.
  for (float s = 0.0f; s <= track_.road.length(); s += 1.0f) {
    out.maxGradient = std::max(out.maxGradient, std::fabs(track_.road.Gradient(s)));
  }
  float steepest = track_.road.closed() ? 0.03f : 0.10f;
  if (out.maxGradient >= steepest) {
    out.failures.push_back(fmt::format("a gradient of {:.1f} %, {} % or more", out.maxGradient * 100.0f, steepest * 100.0f));
  }
}

bool TrackRun::StartRun(Figures& out) {
  engine::Player& player = engine::Input::player(0);
  auto step = [&] { world_.Tick(kFrame); };
  // The pre-game screen: Play is selected, submit it.
  for (int i = 0; i < 8; ++i) step();
  int presses = 0;
  while (game::GameStates::currentState == game::GameStates::PREGAME && presses < 10) {
    player.SetScriptedValue("UISubmit", 1.0f);
    step();
    player.SetScriptedValue("UISubmit", 0.0f);
    step();
    ++presses;
  }
  if (game::GameStates::currentState == game::GameStates::PREGAME) {
    out.failures.push_back("Play on the pre-game screen did not start the run");
    return false;
  }
  // Through the countdown, once there is one.
  double waitUntil = world_.time().time + 10.0;
  while (game::GameStates::currentState == game::GameStates::COUNTDOWN && world_.time().time < waitUntil) step();
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  engine::GameObject* car = level && level->playerManager ? level->playerManager->PlayerObject.get() : nullptr;
  if (!car || game::GameStates::currentState != game::GameStates::RUNNING) {
    out.failures.push_back("the run did not start");
    return false;
  }
  car->AddComponent<WallCounter>()->hits = &out.wallHits;
  return true;
}

void TrackRun::Drive(Figures& out, double limit) {
  if (!StartRun(out)) return;
  if (game::HasRoad(track_.kind)) {
    DriveRoad(out, limit);
  } else {
    DriveArena(out, limit);
  }
  Finish(out);
}

// What the run shows each frame: the wrong-way warning coming up, the car put back.
struct Watch {
  bool warned = false;
  engine::Vec3 last{0.0f};
  bool started = false;
  void Frame(engine::World& world, engine::GameObject* car, Figures& out) {
    engine::GameObject* sign = world.Find("WarningGameOverlay/WarningGameHUD/Warning");
    bool shown = sign != nullptr;
    if (shown && !warned) ++out.wrongWay;
    warned = shown;
    engine::Vec3 p = car->transform().position();
    // No car covers 3 m in one 1/64 s frame (190 m/s): a jump is a reset.
    if (started && glm::distance(p, last) > 3.0f) ++out.resets;
    last = p;
    started = true;
  }
};

void TrackRun::DriveRoad(Figures& out, double limit) {
  engine::Player& player = engine::Input::player(0);
  auto step = [&] { world_.Tick(kFrame); };
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  engine::GameObject* car = level->playerManager->PlayerObject.get();
  auto* body = car->GetComponent<engine::Rigidbody>();
  Watch watch;

  const game::RoadPath& road = track_.road;
  const auto& samples = road.samples();
  // The car's station: searched near the last one, so the far side of a hairpin never wins.
  float station = road.closed() ? track_.finishStation - track_.grid : track_.grid;
  auto nearestStation = [&](const engine::Vec3& p) {
    float best = station, bestD = 1e9f;
    for (float ds = -10.0f; ds <= 30.0f; ds += 1.0f) {
      float s = station + ds;
      engine::Vec3 q = road.At(s).position;
      float d = glm::distance(glm::vec2(q.x, q.z), glm::vec2(p.x, p.z));
      if (d < bestD) {
        bestD = d;
        best = s;
      }
    }
    return best;
  };
  double runStart = world_.time().time;
  double lapStart = runStart;
  int lap = level->currentLap;
  while (world_.time().time - runStart < limit && game::GameStates::currentState != game::GameStates::GAME_OVER) {
    engine::Vec3 pos = car->transform().position();
    station = nearestStation(pos);
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    // Aim at a point ahead on the centreline.
    float lookAhead = std::max(8.0f, 0.9f * speed);
    engine::Vec3 aim = road.At(station + lookAhead).position;
    engine::Vec3 local = car->transform().InverseTransformDirection(aim - pos);
    float angle = std::atan2(local.x, local.z);
    // Corner speed from the turn over the next stretch: about 0.6 g of sideways grip.
    float turn = 0.0f;
    engine::Vec3 t0 = road.At(station).tangent;
    for (float ds = 5.0f; ds <= 45.0f; ds += 5.0f) {
      engine::Vec3 t1 = road.At(station + ds).tangent;
      float a = std::acos(std::clamp(glm::dot(t0, t1), -1.0f, 1.0f));
      turn = std::max(turn, a / ds);
    }
    float radius = turn > 1e-4f ? 1.0f / turn : 1e4f;
    float target = std::clamp(std::sqrt(6.0f * radius), 9.0f, 28.0f);
    float throttle = speed < target ? std::clamp((target - speed) * 0.5f, 0.2f, 1.0f) : 0.0f;
    float brake = speed > target + 1.5f ? std::clamp((speed - target) * 0.3f, 0.0f, 1.0f) : 0.0f;
    player.SetScriptedValue("Horizontal", std::clamp(angle * 2.0f, -1.0f, 1.0f));
    player.SetScriptedValue("Throttle", throttle);
    player.SetScriptedValue("Brake", brake);
    step();
    watch.Frame(world_, car, out);
    if (level->currentLap != lap) {
      double now = world_.time().time;
      out.laps.push_back(now - lapStart);
      lapStart = now;
      lap = level->currentLap;
    }
  }
  out.runTime = world_.time().time - runStart;
  if (game::GameStates::currentState == game::GameStates::GAME_OVER) out.laps.push_back(world_.time().time - lapStart);
  (void)samples;
  if (!out.laps.empty()) out.lapTime = out.laps.front();
}

void TrackRun::Finish(Figures& out) {
  engine::Player& player = engine::Input::player(0);
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  if (game::GameStates::currentState == game::GameStates::GAME_OVER && level) {
    out.gameOver = true;
    if (level->pointsManager) out.points = level->pointsManager->totalPoints;
    std::string key = game::PointsManager::GetPersonalBestStringConstant();
    if (!key.empty()) out.personalBest = game::SaveGame::GetInt(key, -1);
  }
  for (const auto& notice : game::EventChallengeManager::Instance()->notices) {
    using Kind = game::EventChallengeManager::Notice::Kind;
    if (notice.kind == Kind::EventEnded) out.finished = notice.finishedEvent;
    if (notice.kind == Kind::Crashed) ++out.crashes;
    if (notice.kind == Kind::FellIntoWater) ++out.resets;
  }
  player.SetScriptedValue("Horizontal", 0.0f);
  player.SetScriptedValue("Throttle", 0.0f);
  player.SetScriptedValue("Brake", 0.0f);
  player.SetScriptedValue("Handbrake", 0.0f);
}

namespace {

// How near the car must come to an element to have reached it (m from its middle).
float Reach(const game::TrackItem& item) {
  const std::string& t = item.type;
  if (t == "ClippingPoint") return std::max(4.0f, item.Number("reach", 6.0f) - 1.0f);
  if (t == "Donut") return item.Number("radius", 8.0f) * 0.6f;
  if (t == "SpinZone") return item.Number("radius", 6.0f) * 0.6f;
  if (t == "DonutChallenge" || t == "SpinChallenge") return item.Number("radius", 8.0f) * 0.6f;
  if (t == "SpeedTrap") return 2.5f;
  // Solid ones (gongs, bells, crates): touching them puts the car's middle about this far off.
  return 5.0f;
}

// Solid elements the car reaches by passing close beside them rather than through them.
bool IsSolid(const std::string& type) { return type == "Gong" || type == "BellChallenge" || type == "ClippingPoint"; }

bool IsTarget(const std::string& type) {
  return type != "TracksideTire" && type != "Cone" && type != "SolidObject";
}

}  // namespace

void TrackRun::DriveArena(Figures& out, double limit) {
  engine::Player& player = engine::Input::player(0);
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  engine::GameObject* car = level->playerManager->PlayerObject.get();
  auto* body = car->GetComponent<engine::Rigidbody>();
  engine::GameObject* group = world_.Find("Elements");
  // The targets: each scoring element's place (a drift line's by its dots), in the order of the
  // nearest next one from the start.
  struct Target {
    std::vector<engine::Vec3> points;
    float reach;
    bool solid = false;
    bool reached = false;
    // A speed trap is reached anywhere across its box (half sizes along its own x and z).
    engine::Transform* box = nullptr;
    engine::Vec3 half{0.0f};
  };
  std::vector<Target> targets;
  for (size_t k = 0; group && k < track_.elements.size() && k < group->transform().children().size(); ++k) {
    const game::TrackItem& item = track_.elements[k];
    if (!IsTarget(item.type)) continue;
    engine::Transform* t = group->transform().children()[k];
    Target target{{}, Reach(item), IsSolid(item.type)};
    if (item.type == "DriftLine") {
      for (engine::Transform* dot : t->children()) target.points.push_back(dot->position());
    }
    if (target.points.empty()) target.points.push_back(t->position());
    if (item.type == "SpeedTrap") {
      target.box = t;
      target.half = item.Vector("size", engine::Vec3(1.0f, 3.0f, 12.0f)) * 0.5f;
    }
    targets.push_back(target);
  }
  out.elements = static_cast<int>(targets.size());
  // What the car must not drive into on its way: solid objects as circles round their boxes.
  struct Obstacle {
    engine::Vec3 centre;
    float radius;
  };
  std::vector<Obstacle> obstacles;
  for (size_t k = 0; group && k < track_.elements.size() && k < group->transform().children().size(); ++k) {
    const game::TrackItem& item = track_.elements[k];
    if (item.type != "SolidObject") continue;
    engine::Vec3 size = item.Vector("size", engine::Vec3(2.0f));
    obstacles.push_back({group->transform().children()[k]->position(), 0.5f * std::hypot(size.x, size.z) + 2.5f});
  }
  std::vector<size_t> order;
  {
    std::vector<bool> taken(targets.size(), false);
    engine::Vec3 from = car->transform().position();
    for (size_t n = 0; n < targets.size(); ++n) {
      size_t best = 0;
      float bestD = 1e30f;
      for (size_t i = 0; i < targets.size(); ++i) {
        if (taken[i]) continue;
        float d = glm::distance(from, targets[i].points.front());
        if (d < bestD) {
          bestD = d;
          best = i;
        }
      }
      taken[best] = true;
      order.push_back(best);
      from = targets[best].points.back();
    }
    // Shortened by turning round any stretch of the tour that crosses another (a few passes).
    engine::Vec3 start = car->transform().position();
    auto at = [&](int i) { return i < 0 ? start : targets[order[static_cast<size_t>(i)]].points.front(); };
    int n = static_cast<int>(order.size());
    for (int pass = 0; pass < 8; ++pass) {
      bool better = false;
      for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
          float before = glm::distance(at(i - 1), at(i)) + (j + 1 < n ? glm::distance(at(j), at(j + 1)) : 0.0f);
          float after = glm::distance(at(i - 1), at(j)) + (j + 1 < n ? glm::distance(at(i), at(j + 1)) : 0.0f);
          if (after + 0.01f < before) {
            std::reverse(order.begin() + i, order.begin() + j + 1);
            better = true;
          }
        }
      }
      if (!better) break;
    }
    for (int i = 0; i < n; ++i) out.tour += glm::distance(at(i - 1), at(i));
  }
  Watch watch;
  double runStart = world_.time().time;
  size_t next = 0;
  size_t point = 0;
  // Stuck against something: back off for a while, then go round it by a point to the side.
  double slowSince = -1.0, reverseUntil = -1.0, detourUntil = -1.0;
  engine::Vec3 detour(0.0f);
  int stuckTimes = 0;
  size_t solidFor = static_cast<size_t>(-1);
  engine::Vec3 solidAim(0.0f);
  float hx = track_.arenaSize.x * 0.5f, hz = track_.arenaSize.y * 0.5f;
  while (world_.time().time - runStart < limit && game::GameStates::currentState != game::GameStates::GAME_OVER) {
    engine::Vec3 pos = car->transform().position();
    // Any target passed close enough counts, in order or not.
    for (Target& t : targets) {
      if (t.box) {
        engine::Vec3 local = t.box->InverseTransformPoint(pos);
        if (std::fabs(local.x) <= t.half.x + 1.0f && std::fabs(local.z) <= t.half.z + 1.0f) t.reached = true;
      }
      for (const engine::Vec3& p : t.points) {
        if (glm::distance(engine::Vec3(pos.x, 0.0f, pos.z), engine::Vec3(p.x, 0.0f, p.z)) <= t.reach) t.reached = true;
      }
    }
    while (next < order.size() && targets[order[next]].reached) {
      ++next;
      point = 0;
    }
    engine::Vec3 aim;
    float cruise = 24.0f;
    if (next < order.size()) {
      Target& t = targets[order[next]];
      // A drift line is driven dot to dot.
      while (point + 1 < t.points.size() &&
             glm::distance(engine::Vec3(pos.x, 0.0f, pos.z), engine::Vec3(t.points[point].x, 0.0f, t.points[point].z)) < 3.0f) {
        ++point;
      }
      aim = t.points[std::min(point, t.points.size() - 1)];
      if (t.solid) {
        // Beside it, on the side the car comes from (fixed when the element becomes the next).
        if (solidFor != next) {
          engine::Vec3 leg(aim.x - pos.x, 0.0f, aim.z - pos.z);
          float length = glm::length(leg);
          engine::Vec3 side = length > 1e-3f ? engine::Vec3(leg.z, 0.0f, -leg.x) / length : engine::Vec3(1.0f, 0.0f, 0.0f);
          solidAim = aim + side * 3.5f;
          solidFor = next;
        }
        aim = solidAim;
      }
    } else {
      // Every element reached: round the arena's middle until the clock runs out.
      float a = static_cast<float>(world_.time().time * 0.35);
      float r = std::min(hx, hz) * 0.45f;
      aim = engine::Vec3(std::sin(a) * r, 0.0f, std::cos(a) * r);
      cruise = 9.0f;
    }
    // Round the first solid object across the way to the aim, on the side the car is on.
    {
      engine::Vec3 from(pos.x, 0.0f, pos.z), to(aim.x, 0.0f, aim.z);
      engine::Vec3 leg = to - from;
      float legLength = glm::length(leg);
      float firstAt = 1e9f;
      for (const Obstacle& o : obstacles) {
        if (legLength < 1e-3f) break;
        engine::Vec3 c(o.centre.x, 0.0f, o.centre.z);
        float along = glm::dot(c - from, leg) / legLength;
        if (along <= 0.0f || along >= legLength || along >= firstAt) continue;
        engine::Vec3 closest = from + leg * (along / legLength);
        float off = glm::distance(closest, c);
        if (off >= o.radius || glm::distance(to, c) < o.radius) continue;
        firstAt = along;
        engine::Vec3 side = off > 1e-3f ? (closest - c) / off : engine::Vec3(leg.z, 0.0f, -leg.x) / legLength;
        aim = c + side * (o.radius + 2.0f);
      }
    }
    double now = world_.time().time;
    if (detourUntil > now) {
      aim = detour;
      if (glm::distance(engine::Vec3(pos.x, 0.0f, pos.z), engine::Vec3(detour.x, 0.0f, detour.z)) < 3.0f) detourUntil = -1.0;
    }
    engine::Vec3 local = car->transform().InverseTransformDirection(aim - pos);
    float angle = std::atan2(local.x, local.z);
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    float distance = glm::length(engine::Vec3(local.x, 0.0f, local.z));
    // Fast on a long leg; slow for a sharp turn, and braking (4 m/s^2) to pass the target at
    // about 8 m/s.
    float target = std::clamp(cruise - std::fabs(angle) * 12.0f, 4.0f, cruise);
    target = std::min(target, std::sqrt(64.0f + 8.0f * distance));
    // Near an aim off to the side: slow enough to turn in rather than circle it.
    if (distance < 15.0f && std::fabs(angle) > 0.8f) target = std::min(target, 4.0f + 0.3f * distance);
    float throttle = speed < target ? std::clamp((target - speed) * 0.5f, 0.15f, 1.0f) : 0.0f;
    float brake = speed > target + 1.5f ? std::clamp((speed - target) * 0.3f, 0.0f, 1.0f) : 0.0f;
    if (std::getenv("TRACKCHECK_TRACE") && static_cast<int>(now * 64) % 128 == 0) {
      std::fprintf(stderr, "t %.1f pos %.1f %.1f speed %.1f next %zu aim %.1f %.1f\n", now - runStart, pos.x, pos.z, speed, next, aim.x, aim.z);
    }
    if (speed < 1.0f && now - runStart > 2.0) {
      if (slowSince < 0.0) slowSince = now;
      if (now - slowSince > 1.5 && reverseUntil < now) {
        reverseUntil = now + 1.5;
        // Round it on alternate sides, wider each time.
        ++stuckTimes;
        float side = (stuckTimes % 2 == 1) ? 1.0f : -1.0f;
        engine::Vec3 forward = car->transform().forward(), right = car->transform().right();
        detour = pos + right * (side * (6.0f + 2.0f * static_cast<float>(stuckTimes % 4))) + forward * 2.0f;
        detourUntil = now + 1.5 + 3.0;
        slowSince = -1.0;
      }
    } else {
      slowSince = -1.0;
    }
    float steer = std::clamp(angle * 2.5f, -1.0f, 1.0f);
    // An aim behind the car at low speed: back round towards it first.
    if (std::fabs(angle) > 1.9f && speed < 6.0f && reverseUntil < now) {
      reverseUntil = now + 1.0;
    }
    float forwardSpeed = body ? glm::dot(body->velocity(), car->transform().forward()) : 0.0f;
    if (reverseUntil > now) {
      // The car's own gearbox backs it off with the brake held at a stop.
      steer = -steer;
      throttle = 0.0f;
      brake = 1.0f;
    } else if (forwardSpeed < -0.5f) {
      // Still rolling back after backing off: the throttle stops it (and the gearbox goes
      // forward again), steering as a car going backwards does.
      steer = -steer;
      throttle = 1.0f;
      brake = 0.0f;
    }
    player.SetScriptedValue("Horizontal", steer);
    player.SetScriptedValue("Throttle", throttle);
    player.SetScriptedValue("Brake", brake);
    world_.Tick(kFrame);
    watch.Frame(world_, car, out);
  }
  out.runTime = world_.time().time - runStart;
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i].reached) {
      ++out.reached;
    } else {
      const engine::Vec3& p = targets[i].points.front();
      out.unreached.push_back(fmt::format("({:.0f}, {:.0f})", p.x, p.z));
    }
  }
}

}  // namespace trackcheck
