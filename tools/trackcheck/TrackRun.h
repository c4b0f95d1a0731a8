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
  bool finished = false;              // The run ended as finished (last lap, finish line, clock)
  int wrongWay = 0;                   // Times the wrong-way warning came up
  int resets = 0;                     // Times the car was put back (water, stuck, or any jump)
  int crashes = 0;                    // Crashes the scoring counted
  int elements = 0, reached = 0;      // Arena: the elements to visit and those reached
  std::vector<std::string> unreached; // Arena: where the elements not reached stand
  double tour = 0.0;                  // Arena: m in straight lines from the start through every element
  double runTime = 0.0;               // s of game time from the start of the run to game over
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
  // The layout checks along the centreline (roads).
  void CheckLayout(Figures& out);
  // Plays the event until game over or `limit` s of game time: round the road, or in an arena to
  // each element in turn and then round until the clock ends the run.
  void Drive(Figures& out, double limit);
  const game::TrackData& track() const { return track_; }

 private:
  bool StartRun(Figures& out);
  void DriveRoad(Figures& out, double limit);
  void DriveArena(Figures& out, double limit);
  void Finish(Figures& out);

  engine::World world_;
  game::TrackData track_;
};

}  // namespace trackcheck
