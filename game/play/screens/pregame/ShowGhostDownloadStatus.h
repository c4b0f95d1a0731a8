#pragma once
// The ghost download icons of the pre-game screen: while the ghost downloads the downloading
// icons pulse (real time), a failed download shows the failed icons, otherwise none shows.

#include <array>

#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

class ShowGhostDownloadStatus : public engine::Behaviour {
 public:
  enum class DownloadStatus { DOWNLOADING = 0, DOWNLOADED = 1, DOWNLOADFAILED = 2, HIDDEN = 3 };
  // The eight icons, in this order: pre-game downloading selected / deselected, pre-game failed
  // selected / deselected, then the same four of the post-game look. Found under the screen at
  // "Icons/<name>" when the scene sets none.
  static constexpr std::array<const char*, 8> kIconNames = {
      "PreGame_DownloadingIconSelected",    "PreGame_DownloadingIconDeSelected",
      "PreGame_DownloadFailedIconSelected", "PreGame_DownloadFailedIconDeSelected",
      "PostGame_DownloadingIconSelected",   "PostGame_DownloadingIconDeSelected",
      "PostGame_DownloadFailedIconSelected", "PostGame_DownloadFailedIconDeSelected"};

  std::array<engine::Ref<engine::Image>, 8> icons;
  bool isFadingOut = false;
  engine::Vec4 initialColorWhite{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vec4 initialColorBlack{0.125f, 0.125f, 0.125f, 1.0f};
  DownloadStatus downloadStatus = DownloadStatus::HIDDEN;

  void Awake() override;
  void Start() override { ResetColors(); }
  void Update() override;
  void SetDownloadStatus(DownloadStatus status) { downloadStatus = status; }
  void ResetColors();

 private:
  void ShowIcons(bool downloading, bool failed);
};

}  // namespace game
