#pragma once
// The track tool's run: an event scene loaded headless in its own world, the track's layout
// checked against its data, and an autopilot that plays the event through its screens by the
// player's input actions until the run is over.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/play/track/TrackData.h"

namespace trackcheck {

struct Figures {
  std::vector<std::string> failures;  // One line per failed check
  double lapTime = -1.0;              // s, the first full lap from the start of the run
  std::vector<double> laps;           // s, every lap
  int wallHits = 0;
  bool gameOver = false;
  int waypoints = 0;
  float maxGradient = 0.0f;  // The steepest climb or fall, m per m
  int points = -1;        // The run's banked total at game over
  int personalBest = -1;  // The event's stored best after it
};

class TrackRun {
 public:
  // The event scene `scene`; false with a reason when it is no event with track data.
  bool Load(int scene, std::string& error);
  // The layout checks along the centreline.
  void CheckLayout(Figures& out);
  // Plays the event until game over or `limit` s of game time.
  void Drive(Figures& out, double limit);

 private:
  engine::World world_;
  game::TrackData track_;
};

}  // namespace trackcheck
