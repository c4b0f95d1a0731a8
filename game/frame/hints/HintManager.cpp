#include "game/frame/hints/HintManager.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

namespace {

const WorldLocal<engine::Ref<HintManager>> theInstance;

bool InRange(HintManager::HintSpecialType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < HintManager::kTypeCount;
}

bool Contains(const std::deque<int>& recent, int index) {
  return std::find(recent.begin(), recent.end(), index) != recent.end();
}

}  // namespace

HintManager* HintManager::instance() {
  if (HintManager* known = theInstance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  HintManager* found = world->FindObjectOfType<HintManager>();
  if (!found) return nullptr;
  theInstance = found;
  world->DontDestroyOnLoad(found->gameObject());
  found->Init();
  return found;
}

void HintManager::Awake() {
  if (theInstance.get() == this) return;  // Found and initialised before it woke
  if (theInstance) {
    // A later scene's own manager gives way to the first, which keeps the recent hints.
    world().Destroy(gameObject());
    return;
  }
  theInstance = this;
  world().DontDestroyOnLoad(gameObject());
  Init();
}

void HintManager::Init() {
  if (initialized_) return;
  initialized_ = true;
  ClearSpecialCircumstances();
  validHintHelper.reserve(30);
  if (!hintCollection) hintCollection = gameObject()->GetComponent<HintCollection>();
}

void HintManager::ActivateSpecialCircumstance(HintSpecialType type) {
  if (InRange(type)) (*specialCircumstancesActive)[static_cast<std::size_t>(type)] = true;
}

void HintManager::ClearSpecialCircumstances() { specialCircumstancesActive->fill(false); }

bool HintManager::IsActive(HintSpecialType type) {
  return InRange(type) && (*specialCircumstancesActive)[static_cast<std::size_t>(type)];
}

std::string HintManager::GetNextHint() {
  static const std::vector<GameplayHint> kNoHints;
  const std::vector<GameplayHint>& hints = hintCollection ? hintCollection->hints : kNoHints;

  // General hints always count, circumstance hints only while armed. The best priority is the
  // highest among the candidates themselves, so a collection of negative priorities still shows
  // its best hint.
  validHintHelper.clear();
  bool any = false;
  int best = 0;
  for (std::size_t i = 0; i < hints.size(); ++i) {
    const GameplayHint& hint = hints[i];
    if (hint.specialType != HintSpecialType::Undefined && !IsActive(hint.specialType)) continue;
    validHintHelper.push_back(static_cast<int>(i));
    if (!any || hint.priority > best) best = hint.priority;
    any = true;
  }

  if (engine::Application::isDebugBuild()) {
    std::string recent = "Recent hint indices: ";
    for (int index : recentHints) recent += std::to_string(index) + ",";
    BrimbleDebug::Log(recent);
  }

  // Only the best priority stays. Then the recent hints go, from the last candidate back, while
  // another one is left: dropping the lower ones first keeps a recent best hint from being
  // dropped for the sake of one that would not have been shown anyway.
  std::erase_if(validHintHelper, [&](int i) { return hints[static_cast<std::size_t>(i)].priority < best; });
  for (std::size_t k = validHintHelper.size(); k-- > 0;) {
    if (validHintHelper.size() > 1 && Contains(recentHints, validHintHelper[k])) {
      validHintHelper.erase(validHintHelper.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }

  if (validHintHelper.empty()) {
    // Circumstances stay armed for the next load.
    BrimbleDebug::LogError("Hint manager has a bug where it couldn't chose any valid hint");
    return "";
  }

  int chosen = validHintHelper[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(validHintHelper.size())))];
  BrimbleDebug::Log(std::string("Recently used: ") + (Contains(recentHints, chosen) ? "True" : "False"));
  recentHints.push_back(chosen);
  while (static_cast<int>(recentHints.size()) > RECENT_HINT_LIMIT) recentHints.pop_front();

  ClearSpecialCircumstances();
  BrimbleDebug::Log("Chosen hint index: " + std::to_string(chosen));
  return hints[static_cast<std::size_t>(chosen)].text;
}

std::vector<GameplayHint> DefaultHints() {
  using T = HintManager::HintSpecialType;
  std::vector<GameplayHint> hints = {
      {"txt_hint_handbrake", T::Undefined, 0},      {"txt_hint_countersteer", T::Undefined, 0},
      {"txt_hint_combo", T::Undefined, 0},          {"txt_hint_multiplier", T::Undefined, 0},
      {"txt_hint_clipping", T::Undefined, 0},       {"txt_hint_drift_lines", T::Undefined, 0},
      {"txt_hint_challenges", T::Undefined, 0},     {"txt_hint_night", T::Undefined, 0},
      {"txt_hint_missions", T::Undefined, 0},       {"txt_hint_ghost", T::Undefined, 0},
      {"txt_hint_garage", T::Undefined, 0},         {"txt_hint_wrong_way", T::Undefined, 0},
      {"txt_hint_spinouts_1", T::Spinnouts, 1},     {"txt_hint_spinouts_2", T::Spinnouts, 1},
      {"txt_hint_crashes_1", T::Crashes, 1},        {"txt_hint_crashes_2", T::Crashes, 1},
      {"txt_hint_difficulty_1", T::DifficultyTooLow, 1}, {"txt_hint_difficulty_2", T::DifficultyTooLow, 1},
      {"txt_hint_no_drifting_1", T::NoDrifting, 1}, {"txt_hint_no_drifting_2", T::NoDrifting, 1},
  };
  return hints;
}

engine::GameObject* BuildHintObject(engine::World& world, engine::Transform* parent) {
  engine::GameObject* object = world.CreateObject("HintManager", parent);
  object->AddComponent<HintCollection>()->hints = DefaultHints();
  HintManager* manager = object->AddComponent<HintManager>();
  manager->hintCollection = object->GetComponent<HintCollection>();
  return object;
}

}  // namespace game
