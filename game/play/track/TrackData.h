#pragma once
// An event's track data: "assets/tracks/<Leaderboard name>.json" (keys in assets/tracks/FORMAT.md).
// The reader takes outside text: any key it does not know, a missing key, a value of the wrong
// kind or a number that is not finite refuses the whole file, with the file and the JSON path
// of the fault.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/play/track/RoadPath.h"

namespace game {

// What an event is made of, by its leaderboard.
enum class EventKind { Tutorial, ObstacleCourse, Drift, Mountain, Night };
EventKind KindOf(Leaderboard board);
const char* KindName(EventKind kind);  // "tutorial", "obstacle_course", "drift", "mountain", "night"
// Drift, mountain and night events run on a road; obstacle courses and tutorials in an arena.
inline bool HasRoad(EventKind kind) { return kind == EventKind::Drift || kind == EventKind::Mountain || kind == EventKind::Night; }

struct TrackItem {
  std::string type;
  std::string path;  // JSON path of the item, for messages
  bool onRoad = false;
  float s = 0.0f, d = 0.0f;              // On the road
  engine::Vec3 position{0.0f};           // Or a world pose
  float yaw = 0.0f;                      // Degrees
  // The type's own fields, as read (numbers and 3-vectors).
  std::vector<std::pair<std::string, float>> numbers;
  std::vector<std::pair<std::string, engine::Vec3>> vectors;
  float Number(std::string_view name, float fallback) const;
  engine::Vec3 Vector(std::string_view name, engine::Vec3 fallback) const;
};

// What a shared style (assets/tracks/styles/) gives a track: its look, light and derived props.
struct TrackStyle {
  engine::Vec3 road{0.30f, 0.30f, 0.33f}, verge{0.22f, 0.50f, 0.20f}, wall{0.85f, 0.85f, 0.88f};
  engine::Vec3 kerb{0.85f, 0.12f, 0.10f}, kerbStripe{0.95f, 0.95f, 0.95f};
  engine::Vec3 sky{0.55f, 0.70f, 0.90f}, water{0.15f, 0.45f, 0.85f}, pillar{0.62f, 0.35f, 0.20f};
  engine::Vec3 cone{1.0f, 0.45f, 0.05f};
  float sun = 1.0f;                                  // The sun's intensity
  engine::Vec3 ambient{0.35f, 0.37f, 0.42f};         // Added to every lit surface
  float kerbWidth = 1.0f;                            // m; 0: no kerbs
  float kerbRadius = 80.0f;                          // Kerbs where the road turns tighter than this, m
  bool pillars = true;                               // Near-miss pillars beside the fastest run along x
  bool cones = true;                                 // Cones at the start
};

struct TrackData {
  int format = 1;
  std::string style;  // The style's name (the kind's own when the track names none)
  TrackStyle look;
  Leaderboard event = Leaderboard::Drift_Track_1;
  // A debug scene's track ("event": "none", its kind given): no event scene loads it.
  bool noEvent = false;
  EventKind kind = EventKind::Drift;
  // Road events.
  std::vector<RoadPoint> roadPoints;
  bool closedRoad = true;    // Drift: a circuit; mountain and night: open, finish at its end
  float wallHeight = 1.2f;   // m
  float wallGap = 1.5f;      // m from the road's edge to the wall
  float finishStation = 0.0f;  // m along the road (closed roads)
  float grid = 8.0f;           // m: behind the finish (closed), from the road's start (open)
  float waypointSpacing = 20.0f;
  // Arena events.
  engine::Vec2 arenaSize{120.0f, 120.0f};
  bool arenaWalls = true;  // Barriers round the arena's edge
  std::string roadSurface = "Asphalt";
  std::string vergeSurface = "Grass";
  // The follow camera: height above the car, offsets from its target point (x to the right, back
  // behind it) and its fixed rotation (Euler degrees; unset: looking at the target point).
  float cameraHeight = 30.0f, cameraX = 0.0f, cameraBack = 19.0f;
  std::optional<engine::Vec3> cameraRotation;
  std::vector<TrackItem> elements;
  std::vector<TrackItem> volumes;

  // The smoothed road (road events).
  RoadPath road;
  // The number of waypoints the road gets.
  int WaypointCount() const;
};

struct TrackError {
  std::string file;
  std::string path;  // JSON path ("/road/points/3"); empty for the whole text
  std::string message;
  std::string Text() const;  // "file: path: message"
};

// Reads a shared file by folder ("styles", "pieces") and a name already checked to be plain
// (letters, digits, '_' and '-'); nullopt when there is none.
using TrackLibrary = std::function<std::optional<std::string>(std::string_view folder, std::string_view name)>;
// The shared files under the asset root's "tracks/".
TrackLibrary AssetTrackLibrary();

std::optional<TrackData> ReadTrackData(std::string_view text, const std::string& file, TrackError& error);
std::optional<TrackData> ReadTrackData(std::string_view text, const std::string& file, TrackError& error,
                                       const TrackLibrary& library);
std::optional<TrackData> LoadTrackFile(const std::filesystem::path& path, TrackError& error);
// "assets/tracks/<name>.json" of an event under the asset root.
std::filesystem::path TrackFileOf(Leaderboard board);

}  // namespace game
