/*
 * Holds the table that ties each event scene to its leaderboard, mode and track position, and
 * writes a row's values where the session code reads them. A leaf class calls
 * WritePositionAndLeaderboard with its row and then writes the mode; the position goes to
 * LevelData, the other two to the save. GameEntryPoint::Start and the LevelManager constructor
 * read the saved values, so the writes must come first. Row 16, DriftTrack3, gives drift position
 * 2 (Nagoya), Drift_Track_3 and mode 0 (Drift).
 */
#include "game/play/session/LevelInitializer.h"

#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/session/LevelData.h"

namespace game {

namespace {

using Family = LevelInitializerRow::Family;
using L = Leaderboard;

// clang-format off
constexpr std::array<LevelInitializerRow, LevelInitializers::kCount> kRows{{
    {"Tutorial1LevelInitializer", L::Drift_Tutorial_1, 3, Family::Tutorial, 0},
    {"Tutorial2LevelInitializer", L::Drift_Tutorial_2, 4, Family::Tutorial, 1},
    {"Tutorial3LevelInitializer", L::Drift_Tutorial_3, 4, Family::Tutorial, 2},
    {"DriftkhanaTutorial1LevelInitializer", L::Driftkhana_Tutorial_1, 3, Family::Tutorial, 3},
    {"DriftkhanaTutorial2LevelInitializer", L::Driftkhana_Tutorial_2, 3, Family::Tutorial, 4},
    {"Gymkhana1GymkhanaLevelInitializer", L::Driftkhana_Track_1, 1, Family::Gymkhana, 0},
    {"Gymkhana2GymkhanaLevelInitializer", L::Driftkhana_Track_2, 1, Family::Gymkhana, 1},
    {"Gymkhana3GymkhanaLevelInitializer", L::Driftkhana_Track_3, 1, Family::Gymkhana, 2},
    {"Gymkhana4GymkhanaLevelInitializer", L::Driftkhana_Track_4, 1, Family::Gymkhana, 3},
    {"Gymkhana5GymkhanaLevelInitializer", L::Driftkhana_Track_5, 1, Family::Gymkhana, 4},
    {"Gymkhana6GymkhanaLevelInitializer", L::Driftkhana_Track_6, 1, Family::Gymkhana, 5},
    {"Gymkhana7GymkhanaLevelInitializer", L::Driftkhana_Track_7, 1, Family::Gymkhana, 6},
    {"Gymkhana8GymkhanaLevelInitializer", L::Driftkhana_Track_8, 1, Family::Gymkhana, 7},
    {"Gymkhana9GymkhanaLevelInitializer", L::Driftkhana_Track_9, 1, Family::Gymkhana, 8},
    {"DriftTrack1DriftLevelInitializer", L::Drift_Track_1, 0, Family::Drift, 0},
    {"DriftTrack2DriftLevelInitializer", L::Drift_Track_2, 0, Family::Drift, 1},
    {"DriftTrack3DriftLevelInitializer", L::Drift_Track_3, 0, Family::Drift, 2},
    {"DriftTrack4DriftLevelInitializer", L::Drift_Track_4, 0, Family::Drift, 3},
    {"DriftTrack5DriftLevelInitializer", L::Drift_Track_5, 0, Family::Drift, 4},
    {"DriftTrack6DriftLevelInitializer", L::Drift_Track_6, 0, Family::Drift, 5},
    {"DriftTrack7DriftLevelInitializer", L::Drift_Track_7, 0, Family::Drift, 6},
    {"DriftTrack8DriftLevelInitializer", L::Drift_Track_8, 0, Family::Drift, 7},
    {"DriftTrack9DriftLevelInitializer", L::Drift_Track_9, 0, Family::Drift, 8},
    {"DriftTrack10DriftLevelInitializer", L::Drift_Track_10, 0, Family::Drift, 9},
    {"MtnDriftTrack1MtnDriftLevelInitializer", L::Mountain_Drift_Track_1, 2, Family::MtnDrift, 0},
    {"MtnDriftTrack2MtnDriftLevelInitializer", L::Mountain_Drift_Track_2, 2, Family::MtnDrift, 1},
    {"MtnDriftTrack3MtnDriftLevelInitializer", L::Mountain_Drift_Track_3, 2, Family::MtnDrift, 2},
    {"MtnDriftTrack4MtnDriftLevelInitializer", L::Mountain_Drift_Track_4, 2, Family::MtnDrift, 3},
    {"NightDriftTrack1LevelInitializer", L::Night_Drift_Track_1, 5, Family::NightDrift, 0},
    {"NightDriftTrack2LevelInitializer", L::Night_Drift_Track_2, 5, Family::NightDrift, 1},
    {"NightDriftTrack3LevelInitializer", L::Night_Drift_Track_3, 5, Family::NightDrift, 2},
    {"NightDriftTrack4LevelInitializer", L::Night_Drift_Track_4, 5, Family::NightDrift, 3},
    {"NightDriftTrack5LevelInitializer", L::Night_Drift_Track_5, 5, Family::NightDrift, 4},
}};
// clang-format on

template <class Leaf>
LevelInitializer* Add(engine::GameObject* object) {
  // AddComponent takes the class at compile time; one instance of this function per leaf gives
  // them all the same signature, so that a number can choose among them at run time.
  return object->AddComponent<Leaf>();
}

using Adder = LevelInitializer* (*)(engine::GameObject*);
// Must keep the order of kRows, since AddFor uses the leaderboard number as the index: entry 14
// adds DriftTrack1DriftLevelInitializer, whose own row number is 14. An entry left out would still
// compile, shift those after it and leave a null function pointer at the end.
constexpr std::array<Adder, LevelInitializers::kCount> kAdders{
    Add<Tutorial1LevelInitializer>,           Add<Tutorial2LevelInitializer>,
    Add<Tutorial3LevelInitializer>,           Add<DriftkhanaTutorial1LevelInitializer>,
    Add<DriftkhanaTutorial2LevelInitializer>, Add<Gymkhana1GymkhanaLevelInitializer>,
    Add<Gymkhana2GymkhanaLevelInitializer>,   Add<Gymkhana3GymkhanaLevelInitializer>,
    Add<Gymkhana4GymkhanaLevelInitializer>,   Add<Gymkhana5GymkhanaLevelInitializer>,
    Add<Gymkhana6GymkhanaLevelInitializer>,   Add<Gymkhana7GymkhanaLevelInitializer>,
    Add<Gymkhana8GymkhanaLevelInitializer>,   Add<Gymkhana9GymkhanaLevelInitializer>,
    Add<DriftTrack1DriftLevelInitializer>,    Add<DriftTrack2DriftLevelInitializer>,
    Add<DriftTrack3DriftLevelInitializer>,    Add<DriftTrack4DriftLevelInitializer>,
    Add<DriftTrack5DriftLevelInitializer>,    Add<DriftTrack6DriftLevelInitializer>,
    Add<DriftTrack7DriftLevelInitializer>,    Add<DriftTrack8DriftLevelInitializer>,
    Add<DriftTrack9DriftLevelInitializer>,    Add<DriftTrack10DriftLevelInitializer>,
    Add<MtnDriftTrack1MtnDriftLevelInitializer>, Add<MtnDriftTrack2MtnDriftLevelInitializer>,
    Add<MtnDriftTrack3MtnDriftLevelInitializer>, Add<MtnDriftTrack4MtnDriftLevelInitializer>,
    Add<NightDriftTrack1LevelInitializer>,    Add<NightDriftTrack2LevelInitializer>,
    Add<NightDriftTrack3LevelInitializer>,    Add<NightDriftTrack4LevelInitializer>,
    Add<NightDriftTrack5LevelInitializer>,
};

// Returns a reference to the stored position, so assigning to the result moves that family's
// position and leaves the other four as they are.
int32_t& PositionOf(Family family) {
  switch (family) {
    case Family::Drift: return LevelData::DriftTracksPosition;
    case Family::Gymkhana: return LevelData::GymkhanaTracksPosition;
    case Family::MtnDrift: return LevelData::MtnDriftTracksPosition;
    case Family::NightDrift: return LevelData::NightDriftTracksPosition;
    // Handled by the return below the switch, which gives the function a result on every path.
    case Family::Tutorial: break;
  }
  return LevelData::TutorialTracksPosition;
}

}  // namespace

// These numbers index LevelData::Modes and must agree with the gameMode column of kRows, which the
// non-tutorial leaves do not read.
void DriftLevelInitializer::Initialize() { LevelInitializers::WriteGameMode(0); }
void GymkhanaLevelInitializer::Initialize() { LevelInitializers::WriteGameMode(1); }
void MtnDriftLevelInitializer::Initialize() { LevelInitializers::WriteGameMode(2); }
// Night events are 5 because 3 and 4 are the two tutorial modes, which the tutorial leaves take
// from their rows.
void NightDriftLevelInitializer::Initialize() { LevelInitializers::WriteGameMode(5); }

const std::array<LevelInitializerRow, LevelInitializers::kCount>& LevelInitializers::Rows() { return kRows; }

void LevelInitializers::WritePositionAndLeaderboard(int row) {
  // The row is not range checked here: it must be 0 to 32, as it is for the leaves, which pass a
  // compile-time constant.
  const LevelInitializerRow& r = kRows[static_cast<size_t>(row)];
  PositionOf(r.family) = r.position;
  // The enum is saved as its number, which the LevelManager constructor reads back into
  // leaderboardEnum.
  SaveGame::SetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, static_cast<int32_t>(r.leaderboard));
}

// GameEntryPoint reads this value back through LevelData::CurrentModeName, so a 5, for example,
// leads to the NightEvent row there.
void LevelInitializers::WriteGameMode(int32_t gameMode) { SaveGame::SetInt(PlayerPrefsConstants::GAME_MODE, gameMode); }

LevelInitializer* LevelInitializers::AddFor(engine::GameObject* object, int leaderboard) {
  // Both bounds are tested before the cast, so -1 or 33 gives nullptr and no component is added.
  if (!object || leaderboard < 0 || leaderboard >= kCount) return nullptr;
  return kAdders[static_cast<size_t>(leaderboard)](object);
}

}  // namespace game
