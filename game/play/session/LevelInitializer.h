#pragma once
// The component every event scene carries to name its event. When the scene is built (its
// creation step, before the scene root starts) it sets the catalogue position of its track
// family and writes the event's leaderboard and then its game mode into the save (no Save: the
// values only steer this scene). A mode base writes the mode; each tutorial writes its own.

#include <array>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "game/frame/platform/Leaderboard.h"

namespace game {

class LevelInitializer : public engine::Behaviour {
 public:
  void Awake() override { Initialize(); }
  virtual void Initialize() {}
};

class DriftLevelInitializer : public LevelInitializer {
 public:
  void Initialize() override;  // "GAME_MODE" 0
};
class GymkhanaLevelInitializer : public LevelInitializer {
 public:
  void Initialize() override;  // "GAME_MODE" 1
};
class MtnDriftLevelInitializer : public LevelInitializer {
 public:
  void Initialize() override;  // "GAME_MODE" 2
};
class NightDriftLevelInitializer : public LevelInitializer {
 public:
  void Initialize() override;  // "GAME_MODE" 5
};
class TutorialLevelInitializer : public LevelInitializer {};

// One event scene's row: its leaderboard, its game mode and its place in its track family.
struct LevelInitializerRow {
  enum class Family { Drift, Gymkhana, MtnDrift, NightDrift, Tutorial };
  const char* className;
  Leaderboard leaderboard;
  int32_t gameMode;
  Family family;
  int32_t position;
};

namespace LevelInitializers {
inline constexpr int kCount = 33;
// The rows, in leaderboard order (row n names leaderboard n).
const std::array<LevelInitializerRow, kCount>& Rows();
// Sets the row's family position and writes its leaderboard.
void WritePositionAndLeaderboard(int row);
void WriteGameMode(int32_t gameMode);
// Adds the leaf class of a leaderboard to an object; nullptr outside 0..32.
LevelInitializer* AddFor(engine::GameObject* object, int leaderboard);
}  // namespace LevelInitializers

// A leaf: its row's position and leaderboard, then its mode base's mode (a tutorial's own mode).
template <class ModeBase, int Row>
class LevelInitializerLeaf : public ModeBase {
 public:
  static constexpr int kRow = Row;
  void Initialize() override {
    LevelInitializers::WritePositionAndLeaderboard(Row);
    if constexpr (std::is_same_v<ModeBase, TutorialLevelInitializer>) {
      LevelInitializers::WriteGameMode(LevelInitializers::Rows()[Row].gameMode);
    } else {
      ModeBase::Initialize();
    }
  }
};

// clang-format off
class Tutorial1LevelInitializer final : public LevelInitializerLeaf<TutorialLevelInitializer, 0> {};
class Tutorial2LevelInitializer final : public LevelInitializerLeaf<TutorialLevelInitializer, 1> {};
class Tutorial3LevelInitializer final : public LevelInitializerLeaf<TutorialLevelInitializer, 2> {};
class DriftkhanaTutorial1LevelInitializer final : public LevelInitializerLeaf<TutorialLevelInitializer, 3> {};
class DriftkhanaTutorial2LevelInitializer final : public LevelInitializerLeaf<TutorialLevelInitializer, 4> {};
class Gymkhana1GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 5> {};
class Gymkhana2GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 6> {};
class Gymkhana3GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 7> {};
class Gymkhana4GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 8> {};
class Gymkhana5GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 9> {};
class Gymkhana6GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 10> {};
class Gymkhana7GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 11> {};
class Gymkhana8GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 12> {};
class Gymkhana9GymkhanaLevelInitializer final : public LevelInitializerLeaf<GymkhanaLevelInitializer, 13> {};
class DriftTrack1DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 14> {};
class DriftTrack2DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 15> {};
class DriftTrack3DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 16> {};
class DriftTrack4DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 17> {};
class DriftTrack5DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 18> {};
class DriftTrack6DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 19> {};
class DriftTrack7DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 20> {};
class DriftTrack8DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 21> {};
class DriftTrack9DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 22> {};
class DriftTrack10DriftLevelInitializer final : public LevelInitializerLeaf<DriftLevelInitializer, 23> {};
class MtnDriftTrack1MtnDriftLevelInitializer final : public LevelInitializerLeaf<MtnDriftLevelInitializer, 24> {};
class MtnDriftTrack2MtnDriftLevelInitializer final : public LevelInitializerLeaf<MtnDriftLevelInitializer, 25> {};
class MtnDriftTrack3MtnDriftLevelInitializer final : public LevelInitializerLeaf<MtnDriftLevelInitializer, 26> {};
class MtnDriftTrack4MtnDriftLevelInitializer final : public LevelInitializerLeaf<MtnDriftLevelInitializer, 27> {};
class NightDriftTrack1LevelInitializer final : public LevelInitializerLeaf<NightDriftLevelInitializer, 28> {};
class NightDriftTrack2LevelInitializer final : public LevelInitializerLeaf<NightDriftLevelInitializer, 29> {};
class NightDriftTrack3LevelInitializer final : public LevelInitializerLeaf<NightDriftLevelInitializer, 30> {};
class NightDriftTrack4LevelInitializer final : public LevelInitializerLeaf<NightDriftLevelInitializer, 31> {};
class NightDriftTrack5LevelInitializer final : public LevelInitializerLeaf<NightDriftLevelInitializer, 32> {};
// clang-format on

}  // namespace game
