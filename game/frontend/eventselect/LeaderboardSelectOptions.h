#pragma once
// The event page's track row: the tracks of the chosen mode, each shown by its name and its
// silhouette picture (tinted black). Each step makes the track's board the leaderboard page's
// current board and refreshes the challenge list; Play starts the event's scene.
//
// Per mode it keeps four lists in the same order: the board's display text key, the scene
// (board + 7), the silhouette picture and the board.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/platform/Leaderboard.h"
#include "game/frame/ui/Option.h"
#include "game/frontend/eventselect/EventTrackLists.h"

namespace engine {
class Image;
}

namespace game {

class EventChallengeDisplayer;
class ModeSelectOptions;

class LeaderboardSelectOptions : public Option {
 public:
  struct ModeTracks {
    std::vector<std::string> StringList;  // Display text keys
    std::vector<int> SceneList;
    std::vector<std::string> ImageList;   // Silhouette resource names
    std::vector<Leaderboard> LeaderboardEnums;
  };
  std::array<ModeTracks, kEventModeCount> tracks;  // Tutorial, DriftTrack, Davideziza, MtnDrift, NightDrift

  engine::Ref<ModeSelectOptions> modeSelectOption;  // Set by the scene
  engine::Ref<engine::Image> trackImage;            // Set by the scene
  std::unique_ptr<EventChallengeDisplayer> eventChallengeDisplayer;

  LeaderboardSelectOptions();
  ~LeaderboardSelectOptions() override;

  // After the mode row.
  int ExecutionOrder() const override { return -2; }
  void Start() override;
  void Save() override {}
  void Previous() override;
  void Next() override;
  void UpdateOptionTextAndArrows() override;

  void InitLevels();
  void RefreshLeaderboard();
  void RefreshChallenges();
  // Sets the last index from the chosen mode's list; false for an unknown mode.
  bool RefreshOptionListLength();
  // The mode row changed: back to the mode's first track.
  void ModeChanged();
  // Starts the chosen event.
  void Play();
  // The chosen track's leaderboard name ("Drift_Track_5_KV"); empty when there is none.
  std::string getLeaderboard();

  // The chosen mode (the mode row's), and its tracks (nullptr for an unknown mode).
  int SelectedMode() const;
  const ModeTracks* SelectedTracks() const;

  // The file behind a silhouette resource name, under the assets; empty when there is none.
  static std::string SilhouetteTexture(const std::string& resource);

 private:
  void Step(int by);
  // The index checked against a list of `size` entries, logged and clamped when outside it.
  void ClampIndex(size_t size);
  void ShowSilhouette(const std::string& resource);
};

}  // namespace game
