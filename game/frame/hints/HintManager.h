#pragma once
// The loading-screen hint picker. Gameplay arms a circumstance (too many spin-outs or crashes, a
// difficulty too low for the score, no drifting) and it stays armed until the next hint is
// picked. A pick takes the general hints and the armed circumstance hints, keeps only those of
// the highest priority among them, avoids the last three shown while another one is left, and
// draws one of the rest from the game's random source.
//
// One manager lives for the whole run, on the first scene's service group; a later copy removes
// itself. The accessor only finds it, it never makes one.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class HintCollection;

class HintManager : public engine::Behaviour {
 public:
  enum class HintSpecialType { Undefined = 0, Spinnouts = 1, Crashes = 2, DifficultyTooLow = 3, NoDrifting = 4 };
  static constexpr int kTypeCount = 5;
  static constexpr int RECENT_HINT_LIMIT = 3;

  // The manager; when none is known, the first among the loaded objects, which is then kept
  // across scene changes and initialised. Null when no scene carries one.
  static HintManager* instance();

  // Arms one circumstance until the next pick; a value outside the enumeration is ignored.
  static void ActivateSpecialCircumstance(HintSpecialType type);
  static void ClearSpecialCircumstances();
  static bool IsActive(HintSpecialType type);

  // The chosen hint's text key, or empty when the collection offers none.
  std::string GetNextHint();

  std::deque<int> recentHints;                // Indices into the collection, oldest first
  engine::Ref<HintCollection> hintCollection;  // Set by the scene; else the one on this object
  std::vector<int> validHintHelper;           // The candidates of the running pick

  void Awake() override;

  // One flag per type, all false after each pick. The flags are the world's, so gameplay can arm
  // them in scenes that carry no manager.
  static inline const WorldLocal<std::array<bool, kTypeCount>> specialCircumstancesActive;

 private:
  void Init();
  bool initialized_ = false;
};

// An authored hint: a text key, the circumstance it answers (Undefined for a general hint) and
// its priority among the candidates.
struct GameplayHint {
  std::string text;
  HintManager::HintSpecialType specialType = HintManager::HintSpecialType::Undefined;
  int priority = 0;
};

class HintCollection : public engine::Behaviour {
 public:
  std::vector<GameplayHint> hints;
};

// The game's hints: a dozen general ones and two for each circumstance, which outrank them.
std::vector<GameplayHint> DefaultHints();

// The hint manager's object for the first scene's service group.
engine::GameObject* BuildHintObject(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace game
