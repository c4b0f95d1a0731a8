/*
 * Turns a Leaderboard value into its text forms: the enum's own name, the game's board name, the
 * display key and the store's id. The tables are indexed by the enum's number, so their order must
 * follow the enum exactly. The store ids are not written here but looked up by board name on first
 * use and then kept. The accessor functions check the range before they index; direct reads of the
 * tables do not.
 */
#include "game/frame/platform/LeaderboardTypes.h"

#include "game/frame/platform/StoreIdentifiers.h"

namespace game {

namespace {

// One entry more than there are boards, so that the count value 33 has a name too. PlatformMobile
// builds replay file names from these, such as "Drift_Track_1_PBReplay.txt", so changing a string
// cuts off files already stored under it.
constexpr std::array<const char*, kLeaderboardCount + 1> kValueNames = {
    "Drift_Tutorial_1",       "Drift_Tutorial_2",       "Drift_Tutorial_3",       "Driftkhana_Tutorial_1",
    "Driftkhana_Tutorial_2",  "Driftkhana_Track_1",     "Driftkhana_Track_2",     "Driftkhana_Track_3",
    "Driftkhana_Track_4",     "Driftkhana_Track_5",     "Driftkhana_Track_6",     "Driftkhana_Track_7",
    "Driftkhana_Track_8",     "Driftkhana_Track_9",     "Drift_Track_1",          "Drift_Track_2",
    "Drift_Track_3",          "Drift_Track_4",          "Drift_Track_5",          "Drift_Track_6",
    "Drift_Track_7",          "Drift_Track_8",          "Drift_Track_9",          "Drift_Track_10",
    "Mountain_Drift_Track_1", "Mountain_Drift_Track_2", "Mountain_Drift_Track_3", "Mountain_Drift_Track_4",
    "Night_Drift_Track_1",    "Night_Drift_Track_2",    "Night_Drift_Track_3",    "Night_Drift_Track_4",
    "Night_Drift_Track_5",    "TOTAL_LEADERBOARDS",
};

}  // namespace

std::string_view LeaderboardValueName(Leaderboard board) {
  int i = static_cast<int>(board);
  // Uses > rather than >= because index 33 is the extra last entry; IsValidLeaderboard would
  // refuse it.
  if (i < 0 || i > kLeaderboardCount) return {};
  return kValueNames[static_cast<size_t>(i)];
}

// These strings are also the lookup keys for the store ids, so a changed name must match the store
// table's.
const std::array<const char*, kLeaderboardCount> LeaderboardTypes::k_LeaderboardNames = {
    "Drifting_KV",     "Bonus Blocks_KV",  "Clipping Points_KV", "Donuts_KV",           "Spin-Zones_KV",
    "Nagano_KV",       "Sendai_KV",        "Sapporo_KV",         "Chiba_KV",            "Fukuoka_KV",
    "Saitama_KV",      "Hiroshima_KV",     "Sakai_KV",           "Okayama_KV",          "Hamamatsu_KV",
    "Osaka_KV",        "Nagoya_KV",        "Yokohama_KV",        "Kobe_KV",             "Kyoto_KV",
    "Tokyo_KV",        "Yamaguchi_KV",     "Kochi_KV",           "Suzuka_KV",           "Mount Hotaka_KV",
    "Mount Haruna_KV", "Mount Kasa_KV",    "Mount Nikko_KV",     "Mount Kzumo_KV",      "Mount Naeba_KV",
    "Mount Aka_KV",    "Mount Hokuchin_KV", "Mount Hotakadake_KV",
};

// Runs parallel to the table above: index 5 is "Nagano_KV" there and "txt_Nagano1" here, index 24
// "Mount Hotaka_KV" and "txt_Mount4".
const std::array<const char*, kLeaderboardCount> LeaderboardTypes::k_LeaderboardNamesForDisplay = {
    "txt_Drifting",   "txt_Bonus",      "txt_Clipping",  "txt_Donuts",    "txt_Spin-Zones", "txt_Nagano1",
    "txt_Sendai1",    "txt_Sapporo1",   "txt_Chiba1",    "txt_Fukuoka1",  "txt_Saitama1",   "txt_Hiroshima1",
    "txt_Sakai1",     "txt_Okayama1",   "txt_Hamamatsu1", "txt_Osaka1",   "txt_Nagoya1",    "txt_Yokohama1",
    "txt_Kobe1",      "txt_Kyoto1",     "txt_Tokyo1",    "txt_Yamaguchi1", "txt_Kochi1",    "txt_Suzuka1",
    "txt_Mount4",     "txt_Mount5",     "txt_Mount6",    "txt_Mount7",    "txt_Mount8",     "txt_Mount9",
    "txt_Mount10",    "txt_Mount11",    "txt_Mount12",
};

const std::array<std::string, kLeaderboardCount>& LeaderboardTypes::k_AndroidIds() {
  // A function-local static is built on the first call, once even if threads race, so the store
  // table is not needed during program start-up.
  static const std::array<std::string, kLeaderboardCount> ids = [] {
    std::array<std::string, kLeaderboardCount> out;
    const StoreIdentifiers& table = StoreIdentifiers::Get();
    for (int i = 0; i < kLeaderboardCount; ++i) {
      if (const StoreIdentifiers::Record* r = table.FindLeaderboard(k_LeaderboardNames[static_cast<size_t>(i)])) {
        out[static_cast<size_t>(i)] = r->googleIdentifier;
      }
    }
    return out;
  }();
  return ids;
}

const char* LeaderboardTypes::LeaderboardName(Leaderboard board) {
  return IsValidLeaderboard(board) ? k_LeaderboardNames[static_cast<size_t>(board)] : nullptr;
}

// An empty result means either a value out of range or a board with no id in the store table.
std::string LeaderboardTypes::AndroidId(Leaderboard board) {
  return IsValidLeaderboard(board) ? k_AndroidIds()[static_cast<size_t>(board)] : std::string();
}

}  // namespace game
