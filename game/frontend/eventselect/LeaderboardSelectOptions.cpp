/*
 * Runs the event page's track row. Start copies the save's track lists into parallel per-mode
 * lists, and from then on `index` together with the mode row's selectedMode picks the entry for
 * the label, picture, board and scene. Steps and mode changes both update the row first, then the
 * leaderboard page's current board, then the challenges. The index is also kept in UIStateCache,
 * from which Start takes it back when the page is built again.
 */
#include "game/frontend/eventselect/LeaderboardSelectOptions.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameServices.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/eventselect/ModeSelectOptions.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/menu/UIStateCache.h"
#include "game/frontend/shared/TrackSilhouettes.h"
#include "game/progression/EventChallengeDisplayer.h"

namespace game {

namespace {

// Added to a board's enum value to get its scene, so value 4 starts scene 11. The order of the
// Leaderboard enum and the scene numbers must therefore change together.
constexpr int kFirstEventScene = 7;

// Silhouettes already reported missing in this run, so a missing picture is logged once.
const WorldLocal<std::vector<std::string>> reportedMissing;

// A null row, a path that isn't found or an object without a Text leaves everything as it is, with
// no report.
void SetLabel(engine::GameObject* row, const char* path, const std::string& text) {
  engine::Transform* t = row ? row->transform().Find(path) : nullptr;
  if (auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

}  // namespace

LeaderboardSelectOptions::LeaderboardSelectOptions() = default;
// Defined here because the header only declares EventChallengeDisplayer, and unique_ptr needs the
// complete type to delete it.
LeaderboardSelectOptions::~LeaderboardSelectOptions() = default;

// Without a mode row the drift tracks are used.
int LeaderboardSelectOptions::SelectedMode() const {
  const ModeSelectOptions* modes = modeSelectOption.get();
  return modes ? modes->selectedMode : static_cast<int>(EventMode::Drift_Track);
}

const LeaderboardSelectOptions::ModeTracks* LeaderboardSelectOptions::SelectedTracks() const {
  int mode = SelectedMode();
  return mode >= 0 && mode < kEventModeCount ? &tracks[static_cast<size_t>(mode)] : nullptr;
}

// The order matters: RefreshChallenges does nothing until the displayer exists, and the remembered
// index must be in place, with the lists filled, before RefreshLeaderboard checks it against them.
void LeaderboardSelectOptions::Start() {
  eventChallengeDisplayer = std::make_unique<EventChallengeDisplayer>();
  index = UIStateCache::EventScreenEventIndex;
  InitLevels();
  RefreshLeaderboard();
  RefreshChallenges();
  RefreshOptionListLength();
  StartInit();
}

void LeaderboardSelectOptions::InitLevels() {
  EventTrackLists lists = EventTrackLists::FromSave();
  for (int mode = 0; mode < kEventModeCount; ++mode) {
    ModeTracks& t = tracks[static_cast<size_t>(mode)];
    // Emptied first, so a second call replaces the entries instead of doubling them. Each board
    // then adds one entry to all four lists, which is why an index valid in one is valid in the
    // others.
    t = ModeTracks{};
    for (Leaderboard board : *lists.Of(mode)) {
      t.StringList.emplace_back(LeaderboardTypes::k_LeaderboardNamesForDisplay[static_cast<size_t>(board)]);
      t.SceneList.push_back(static_cast<int>(board) + kFirstEventScene);
      t.ImageList.push_back(TrackSilhouettes::ResourceOf(board));
      t.LeaderboardEnums.push_back(board);
    }
  }
}

bool LeaderboardSelectOptions::RefreshOptionListLength() {
  const ModeTracks* t = SelectedTracks();
  if (!t) {
    BrimbleDebug::Log("ERROR: unknown game mode");
    return false;
  }
  if (SelectedMode() == static_cast<int>(EventMode::Night_Drift)) {
    BrimbleDebug::Log("Night events: {0}", t->StringList.size());
  }
  // Holds the last index, not the count: five tracks give 4, and an empty list gives -1.
  optionListLength = static_cast<int>(t->StringList.size()) - 1;
  return true;
}

// With four entries, index 7 becomes 3 and -1 becomes 0. `size` must be at least 1, because
// std::clamp requires its lower bound not to exceed the upper one; both callers leave on an empty
// list first.
void LeaderboardSelectOptions::ClampIndex(size_t size) {
  if (index >= 0 && static_cast<size_t>(index) < size) return;
  BrimbleDebug::LogError("Invalid index in LeaderboardSelectOptions: {0} mode: {1}", index, SelectedMode());
  index = std::clamp(index, 0, static_cast<int>(size) - 1);
}

// Without a leaderboard page this returns before the clamp, so the index stays unchecked.
void LeaderboardSelectOptions::RefreshLeaderboard() {
  if (!LeaderboardScreenUpdater::Instance(true)) {
    BrimbleDebug::LogError("no LeaderboardScreenUpdator instance in LeaderboardSelectOptions!");
    GameMessageDisplay::AddMessage("Internal error. Please send log to developer.");
    return;
  }
  const ModeTracks* t = SelectedTracks();
  if (!t) {
    BrimbleDebug::Log("unknown mode");
    return;
  }
  if (t->LeaderboardEnums.empty()) return;
  ClampIndex(t->LeaderboardEnums.size());
  LeaderboardScreenUpdater::SetCurrentLeaderboardByName(t->LeaderboardEnums[static_cast<size_t>(index)]);
}

void LeaderboardSelectOptions::RefreshChallenges() {
  if (eventChallengeDisplayer) eventChallengeDisplayer->Refresh(false);
}

// With three tracks the last index is 2, so stepping on from 2 aims at 3 and is refused. A refused
// step still stores the index and selects the row again. A single track gives length 0 and never
// steps.
void LeaderboardSelectOptions::Step(int by) {
  RefreshOptionListLength();
  int target = index + by;
  if (optionListLength > 0 && target >= 0 && target <= optionListLength) {
    index = target;
    UpdateOptionTextAndArrows();
    RefreshLeaderboard();
    RefreshChallenges();
  }
  UIStateCache::EventScreenEventIndex = index;
  Reselect();
}

void LeaderboardSelectOptions::Previous() { Step(-1); }

void LeaderboardSelectOptions::Next() { Step(+1); }

void LeaderboardSelectOptions::ModeChanged() {
  if (!RefreshOptionListLength()) return;
  // Reset before the refreshes below, which read it; the old position belonged to the other mode's
  // list.
  index = 0;
  UIStateCache::EventScreenEventIndex = 0;
  UpdateOptionTextAndArrows();
  RefreshLeaderboard();
  RefreshChallenges();
}

std::string LeaderboardSelectOptions::SilhouetteTexture(const std::string& resource) {
  if (resource.empty()) return "";
  std::string file = TrackSilhouettes::SpriteTextureOf(resource);
  return engine::Resources::AssetFile(file) ? file : "";
}

void LeaderboardSelectOptions::ShowSilhouette(const std::string& resource) {
  engine::Image* image = trackImage.get();
  if (!image) return;
  std::string texture = SilhouetteTexture(resource);
  if (texture.empty()) {
    // No picture for this track: nothing is drawn rather than a black box.
    image->SetEnabled(false);
    std::vector<std::string>& reported = *reportedMissing;
    if (std::find(reported.begin(), reported.end(), resource) == reported.end()) {
      reported.push_back(resource);
      BrimbleDebug::LogWarning("No track silhouette picture {0}", resource);
    }
    return;
  }
  image->sprite.texture = texture;
  image->color = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // Switched on again each time, as an earlier track without a picture may have turned the image
  // off.
  image->SetEnabled(true);
}

void LeaderboardSelectOptions::UpdateOptionTextAndArrows() {
  const ModeTracks* t = SelectedTracks();
  engine::GameObject* row = parentObject.get();
  if (!t) {
    BrimbleDebug::Log("unknown mode");
    std::string text = Localization::getString("");
    SetLabel(row, "Selected/Label", text);
    SetLabel(row, "DeSelected/Label", text);
    UpdateArrows();
    return;
  }
  // An index outside the list, which includes any index into an empty one, leaves the labels,
  // picture and arrows as they were.
  if (index < 0 || static_cast<size_t>(index) >= t->StringList.size()) return;
  std::string text = Localization::getString(t->StringList[static_cast<size_t>(index)]);
  SetLabel(row, "Selected/Label", text);
  SetLabel(row, "DeSelected/Label", text);
  ShowSilhouette(t->ImageList[static_cast<size_t>(index)]);
  UpdateArrows();
}

void LeaderboardSelectOptions::Play() {
  const ModeTracks* t = SelectedTracks();
  if (!t) {
    BrimbleDebug::Log("ERROR: unknown game mode");
    return;
  }
  if (t->SceneList.empty() || index < 0 || static_cast<size_t>(index) >= t->SceneList.size()) return;
  // A dropped fade must leave no trace: the flag would send a later overworld event back here.
  if (AutoFade::Fading()) return;
  size_t at = static_cast<size_t>(index);
  // Presence and the return flag are set only once the load has been accepted; a refusal leaves
  // both untouched.
  if (!AutoFade::LoadLevel(t->SceneList[at], 0.9f, 1.0f, engine::Vec4(1.0f))) return;
  if (IPlatform* platform = Platform::Get()) platform->SetPresence(t->StringList[at]);
  UIStateCache::SpawnInMainMenuEventList = true;
}

// May correct `index` itself through ClampIndex, not just the name returned.
std::string LeaderboardSelectOptions::getLeaderboard() {
  const ModeTracks* t = SelectedTracks();
  if (!t || t->LeaderboardEnums.empty()) return "";
  ClampIndex(t->LeaderboardEnums.size());
  const char* name = LeaderboardTypes::LeaderboardName(t->LeaderboardEnums[static_cast<size_t>(index)]);
  return name ? name : "";
}

}  // namespace game
