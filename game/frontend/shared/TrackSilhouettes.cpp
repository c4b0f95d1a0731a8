#include "game/frontend/shared/TrackSilhouettes.h"

#include <array>

namespace game::TrackSilhouettes {

namespace {

// By event number.
constexpr std::array<std::string_view, kLeaderboardCount> kCodes = {
    "TUT1", "TUT2", "TUT3", "DA2", "DA2",                                          // Tutorials
    "DA1",  "DA2",  "DA3",  "DA4", "DA5", "DA6", "DA7", "DA8", "DA9",              // Obstacle courses
    "DT1",  "DT2",  "DT3",  "DT4", "DT5", "DT6", "DT7", "DT8", "DT9", "DT10",      // Drift tracks
    "MTNDT1", "MTNDT2", "MTNDT3", "MTNDT4",                                         // Mountain tracks
    "ND1",  "ND2",  "ND3",  "ND4", "ND5",                                           // Night tracks
};

constexpr std::array<std::string_view, 31> kAll = {
    "TUT1", "TUT2", "TUT3", "DA1", "DA2", "DA3", "DA4", "DA5", "DA6", "DA7", "DA8",
    "DA9",  "DT1",  "DT2",  "DT3", "DT4", "DT5", "DT6", "DT7", "DT8", "DT9", "DT10",
    "MTNDT1", "MTNDT2", "MTNDT3", "MTNDT4", "ND1", "ND2", "ND3", "ND4", "ND5",
};

}  // namespace

std::string_view CodeOf(Leaderboard board) {
  if (!IsValidLeaderboard(board)) return {};
  return kCodes[static_cast<size_t>(board)];
}

std::span<const std::string_view> AllCodes() { return kAll; }

Leaderboard SourceOf(std::string_view code) {
  // The obstacle-course tutorials borrow a later event's picture, so the last event with a code
  // is the one whose track it shows.
  for (int b = kLeaderboardCount - 1; b >= 0; --b) {
    if (kCodes[static_cast<size_t>(b)] == code) return static_cast<Leaderboard>(b);
  }
  return Leaderboard::TOTAL_LEADERBOARDS;
}

std::string ResourceOf(Leaderboard board) {
  std::string_view code = CodeOf(board);
  if (code.empty()) return {};
  return std::string(kFolder) + "/" + std::string(code);
}

std::string SpriteTextureOf(std::string_view resource) { return "Resources/" + std::string(resource) + ".png"; }

}  // namespace game::TrackSilhouettes
