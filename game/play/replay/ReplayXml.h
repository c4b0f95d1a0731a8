#pragma once
// The replay bytes: a ReplayData record as a UTF-8 XML document (not compressed).
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <ReplayData xmlns:xsi="..." xmlns:xsd="...">
//     <replayVersion>2</replayVersion> <carIndex/> <carColor/> <carLivery/> [<levelName/>]
//     <levelIndex/> <keys><ReplayKey_Car>...</ReplayKey_Car>...</keys> <FPS/>
//   </ReplayData>
//
// Replay bytes come from files, downloads and the store's ghosts, so they are outside input: one
// fixed schema is read (no type named by the data is ever looked up), every number must lie
// within its type and the car, colour and livery within the game's tables, and the size is
// bounded. The reader takes a byte-order mark, a declaration, namespace attributes and any
// indentation; elements it does not know are skipped and missing ones keep a new record's values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/replay/ReplayData.h"

namespace game::replay {

inline constexpr size_t kMaxReplayBytes = size_t{64} << 20;  // 64 MiB
inline constexpr size_t kMaxKeys = 100000;                    // What the recorder stores at most
inline constexpr int32_t kCarCount = 6, kColorCount = 8, kLiveryCount = 4;

std::vector<uint8_t> WriteXml(const ReplayData& data);

struct ReadResult {
  enum class Status { Ok, Empty, Null, Refused };
  Status status = Status::Refused;
  std::optional<ReplayData> data;  // With Ok only
  std::string error;               // Why it was refused
};
ReadResult ReadXml(std::string_view bytes);
// The same, parsing the bytes where they lie (they are changed): no copy of a long replay.
ReadResult ReadXml(std::vector<uint8_t>&& bytes);

}  // namespace game::replay
