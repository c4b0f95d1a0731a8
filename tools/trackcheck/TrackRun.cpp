#include "TrackRun.h"

#include <algorithm>
#include <cmath>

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
  if (!game::HasRoad(track->kind)) {
    error = fmt::format("scene {} is an arena: no road to check", scene);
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
  engine::GameObject* waypointsObject = world_.Find("Waypoints");
  auto* checker = waypointsObject ? waypointsObject->GetComponent<game::DirectionChecker>() : nullptr;
  if (!checker) {
    out.failures.push_back("no Waypoints with a direction checker");
    return;
  }
  checker->InitWaypoints();
  int n = static_cast<int>(checker->waypoints.size());
  out.waypoints = n;
  if (n < 3) out.failures.push_back(fmt::format("{} waypoints, fewer than 3", n));
  const game::RoadPath& road = track_.road;
  float start = road.closed() ? track_.finishStation : 0.0f;
  float end = road.closed() ? start + road.length() : road.length();
  // Along the centreline the closest waypoint only moves on, one index at a time, and visits each.
  int last = checker->FindClosestWaypoint(road.At(start).position);
  if (last != 0) out.failures.push_back(fmt::format("the finish's nearest waypoint is {}, not 0", last));
  std::vector<bool> seen(static_cast<size_t>(std::max(n, 0)), false);
  if (last >= 0) seen[static_cast<size_t>(last)] = true;
  for (float s = start + 0.5f; s < end; s += 0.5f) {
    int closest = checker->FindClosestWaypoint(road.At(s).position);
    if (closest == last) continue;
    bool onward = closest == last + 1 || (road.closed() && last == n - 1 && closest == 0);
    if (!onward) {
      out.failures.push_back(fmt::format("at s = {:.1f} m the closest waypoint goes from {} to {}", s, last, closest));
      break;
    }
    seen[static_cast<size_t>(closest)] = true;
    last = closest;
  }
  for (int i = 0; i < n; ++i) {
    if (!seen[static_cast<size_t>(i)]) out.failures.push_back(fmt::format("waypoint {} is never the closest", i));
  }
  // The steepest climb or fall along the road: under 10 % on a one-run road, 3 % on a circuit.
  for (float s = 0.0f; s <= road.length(); s += 1.0f) {
    out.maxGradient = std::max(out.maxGradient, std::fabs(road.Gradient(s)));
  }
  float steepest = road.closed() ? 0.03f : 0.10f;
  if (out.maxGradient >= steepest) {
    out.failures.push_back(fmt::format("a gradient of {:.1f} %, {} % or more", out.maxGradient * 100.0f, steepest * 100.0f));
  }
  // The grid's nearest waypoint is waypoint 0.
  if (engine::GameObject* marker = world_.Find("PlayerPrefabPosition")) {
    int nearest = checker->FindClosestWaypoint(marker->transform().position());
    if (nearest != 0) out.failures.push_back(fmt::format("the grid's nearest waypoint is {}, not 0", nearest));
  } else {
    out.failures.push_back("no PlayerPrefabPosition");
  }
  // The finish line spans the road from edge to edge.
  engine::GameObject* line = world_.Find("FinishLine");
  auto* box = line ? line->GetComponent<engine::BoxCollider>() : nullptr;
  if (!box) {
    out.failures.push_back("no FinishLine trigger");
    return;
  }
  // A lapped track's line lies at waypoint 0, not at the last one: else the step onto the new lap
  // reads as reversing over the line.
  if (road.closed() && !checker->FinishLiesAtFirstWaypoint(line->transform().position())) {
    out.failures.push_back(fmt::format("the finish line lies nearer waypoint {} than waypoint 0", n - 1));
  }
  float finishS = road.closed() ? track_.finishStation : road.length() - 5.0f;
  game::RoadPath::Sample at = road.At(finishS);
  for (float side : {-1.0f, 1.0f}) {
    engine::Vec3 edge = at.position + at.right * (side * (at.width * 0.5f + track_.wallGap));
    engine::Vec3 local = line->transform().InverseTransformPoint(edge + engine::Vec3(0.0f, 0.5f, 0.0f));
    if (std::fabs(local.x) > box->size().x * 0.5f || std::fabs(local.z) > box->size().z * 0.5f) {
      out.failures.push_back(fmt::format("the finish line does not reach the {} wall", side < 0 ? "left" : "right"));
    }
  }
}

void TrackRun::Drive(Figures& out, double limit) {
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
    return;
  }
  // Through the countdown, once there is one.
  double waitUntil = world_.time().time + 10.0;
  while (game::GameStates::currentState == game::GameStates::COUNTDOWN && world_.time().time < waitUntil) step();
  game::LevelManager* level = game::GameEntryPoint::levelManager;
  engine::GameObject* car = level && level->playerManager ? level->playerManager->PlayerObject.get() : nullptr;
  if (!car || game::GameStates::currentState != game::GameStates::RUNNING) {
    out.failures.push_back("the run did not start");
    return;
  }
  car->AddComponent<WallCounter>()->hits = &out.wallHits;
  auto* body = car->GetComponent<engine::Rigidbody>();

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
    if (level->currentLap != lap) {
      double now = world_.time().time;
      out.laps.push_back(now - lapStart);
      lapStart = now;
      lap = level->currentLap;
    }
  }
  if (game::GameStates::currentState == game::GameStates::GAME_OVER) {
    out.gameOver = true;
    out.laps.push_back(world_.time().time - lapStart);
    if (level->pointsManager) out.points = level->pointsManager->totalPoints;
    std::string key = game::PointsManager::GetPersonalBestStringConstant();
    if (!key.empty()) out.personalBest = game::SaveGame::GetInt(key, -1);
  }
  (void)samples;
  if (!out.laps.empty()) out.lapTime = out.laps.front();
  player.SetScriptedValue("Horizontal", 0.0f);
  player.SetScriptedValue("Throttle", 0.0f);
  player.SetScriptedValue("Brake", 0.0f);
}

}  // namespace trackcheck
