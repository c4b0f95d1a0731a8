#pragma once
// The drive's sound: the car's own sounds as a listener riding in the car hears them, rendered
// through the sound service's loopback (no device), kept, and summed up per half second: the mean
// throttle, the mix's level and the loudest skid loop over the window, and the engine speed, the
// engine loops' pitch and the mix's fundamental over the window's steadiest tenth of a second of
// pitch clear of a gear change's knock. The whole mix is written as a WAV file.

#include <string>
#include <vector>

#include "DriveHarness.h"

namespace engine {
class AudioSystem;
}  // namespace engine

namespace game {
class SoundController;
}  // namespace game

namespace drivetest {

class AudioReport {
 public:
  static constexpr double kWindow = 0.5;  // s per printed line

  // Starts listening on the harness's car; false when the car has no sounds or there is no
  // loopback to render through.
  bool Attach(DriveHarness& harness);
  // Writes the mix so far to `path` (16-bit stereo WAV); false when it cannot be written.
  bool WriteWav(const std::string& path) const;
  // One line per window: "audio: t=0.5 rpm=... throttle=... pitch=... level_db=... skid=...
  // fundamental_hz=... expected_hz=... shift=0", expected being the engine's firing frequency
  // times the pitch, shift 1 when the gear-change knock sounded all through the window.
  std::vector<std::string> Lines() const;
  int firingHz() const { return firingHz_; }

 private:
  struct Frame {
    double time;      // s of game time at the frame's end
    size_t samples;   // Captured frames of sound up to its end
    float rpm, throttle, pitch, skid;
    bool shifting;    // The gear-change knock sounds
  };
  void Record();

  DriveHarness* harness_ = nullptr;
  engine::AudioSystem* audio_ = nullptr;
  game::SoundController* sound_ = nullptr;
  int firingHz_ = 0;
  std::vector<Frame> frames_;
};

}  // namespace drivetest
