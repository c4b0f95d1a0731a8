#pragma once
// The store ids of every leaderboard and achievement: configuration of the store account, read
// once from the text resource "Platform/StoreIdentifiers" (JSON). The bridge's tables and the
// leaderboard-id table of LeaderboardTypes both come from here, so the two never differ.
//
//   { "leaderboards": [ { "localIdentifier": "Drifting_KV", "appleIdentifier": "",
//                         "googleIdentifier": "...", "steamIdentifier": "" }, ... ],
//     "achievements": [ { "localIdentifier": "ACH_GOOD_SKILLS", ... }, ... ] }

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StoreIdentifiers {
 public:
  struct Record {
    std::string localIdentifier;
    std::string appleIdentifier;
    std::string googleIdentifier;
    std::string steamIdentifier;
  };

  static constexpr const char* kResourcePath = "Platform/StoreIdentifiers";

  // The table from the resource, read on first use; empty (with a log line) when it is missing
  // or unreadable.
  static const StoreIdentifiers& Get();
  // Reads a table; nothing for text that is not the expected JSON. Records without a local id
  // are skipped, fields that are not strings read as empty.
  static std::optional<StoreIdentifiers> Parse(std::string_view text);

  const Record* FindLeaderboard(std::string_view localId) const;

  std::vector<Record> leaderboards;
  std::vector<Record> achievements;
};

}  // namespace game
