// Feeds the replay reader with arbitrary bytes. Whatever it accepts must write back to bytes that
// read back the same record.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/play/replay/ReplayXml.h"

namespace {

using game::replay::ReplayData;
using game::replay::Vector3Serializer;

// NaN never equals itself; a float that reads back as NaN counts as the same.
bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
// Signed zeros differ here, because SameFloat compares bits: 0.0f is 0x00000000 and -0.0f is
// 0x80000000.
bool SameVector(const Vector3Serializer& a, const Vector3Serializer& b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

bool Same(const ReplayData& a, const ReplayData& b) {
  // The key counts must match before the loop below, which indexes b.keys by the size of a.keys.
  if (a.replayVersion != b.replayVersion || a.carIndex != b.carIndex || a.carColor != b.carColor ||
      a.carLivery != b.carLivery || a.levelName != b.levelName || a.levelIndex != b.levelIndex || a.FPS != b.FPS ||
      a.keys.size() != b.keys.size()) {
    return false;
  }
  for (size_t i = 0; i < a.keys.size(); ++i) {
    const auto& x = a.keys[i];
    const auto& y = b.keys[i];
    // The NaN allowance covers position and velocity alone; rotation goes through its own == and
    // the inputs through plain !=.
    if (x.frame != y.frame || !SameVector(x.position, y.position) || !(x.rotation == y.rotation) ||
        !SameVector(x.velocity, y.velocity) || x.throttleInput != y.throttleInput ||
        x.steeringInput != y.steeringInput || x.brakeInput != y.brakeInput || x.handbrakeInput != y.handbrakeInput ||
        x.gear != y.gear) {
      return false;
    }
  }
  return true;
}

}  // namespace

// libFuzzer calls this once before the first input, so logging stays off for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::replay::ReadResult read = game::replay::ReadXml(std::string_view(reinterpret_cast<const char*>(data), size));
  // A refused input is a valid outcome and ends the run; past this line read.data can be
  // dereferenced.
  if (read.status != game::replay::ReadResult::Status::Ok) return 0;
  std::vector<uint8_t> bytes = game::replay::WriteXml(*read.data);
  game::replay::ReadResult again =
      game::replay::ReadXml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The status is tested first, so again.data is followed just when the second read succeeded. The
  // abort makes the fuzzer keep the input as a crash.
  if (again.status != game::replay::ReadResult::Status::Ok || !Same(*read.data, *again.data)) std::abort();
  return 0;
}
