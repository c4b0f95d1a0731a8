// Feeds the track-data reader arbitrary bytes: it either refuses them with a reason or gives a
// track whose road, waypoints and items the builder can use as they are.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/play/track/TrackData.h"
#include "game/play/track/TrackTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::TrackError error;
  auto track = game::ReadTrackData(text, "fuzz.json", error);
  if (!track) {
    if (error.message.empty() || error.file != "fuzz.json") std::abort();
    return 0;
  }
  if (game::HasRoad(track->kind)) {
    const game::RoadPath& road = track->road;
    if (!(road.length() > 0.0f) || road.length() > game::RoadPath::kMaxLength) std::abort();
    if (track->WaypointCount() < 3) std::abort();
    for (const auto& s : road.samples()) {
      if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z) ||
          !std::isfinite(s.width) || !std::isfinite(road.Gradient(s.s))) {
        std::abort();
      }
    }
    game::RoadPath::Sample at = road.At(track->finishStation - track->grid);
    if (!std::isfinite(at.position.x) || !std::isfinite(at.position.y) || !std::isfinite(at.position.z)) std::abort();
  }
  for (const auto* list : {&track->elements, &track->volumes}) {
    for (const game::TrackItem& item : *list) {
      if (!game::TrackTypes::Find(item.type)) std::abort();
    }
  }
  return 0;
}
