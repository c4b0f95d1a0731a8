/*
 * Each frame maps the download state onto eight image slots: half show while downloading, the
 * other half on failure, none in the other states. The pulse keeps its direction in isFadingOut
 * and its level in the icons' own alpha, so it carries on from the colours set at Start.
 */
#include "game/play/screens/pregame/ShowGhostDownloadStatus.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
// Downloading icons are 0, 1, 4, 5; failed icons 2, 3, 6, 7. Even ones are the selected (white) look.
bool IsDownloading(size_t k) { return (k % 4) < 2; }
}  // namespace

void ShowGhostDownloadStatus::Awake() {
  for (size_t k = 0; k < icons.size(); ++k) {
    // A slot whose object is not found stays empty, and the loops below skip it.
    if (icons[k].get()) continue;
    if (engine::Transform* t = transform().Find(std::string("Icons/") + kIconNames[k])) {
      icons[k] = t->gameObject()->GetComponent<engine::Image>();
    }
  }
}

void ShowGhostDownloadStatus::ShowIcons(bool downloading, bool failed) {
  for (size_t k = 0; k < icons.size(); ++k) {
    if (engine::Image* icon = icons[k].get()) icon->gameObject()->SetActive(IsDownloading(k) ? downloading : failed);
  }
}

void ShowGhostDownloadStatus::Update() {
  switch (downloadStatus) {
    case DownloadStatus::DOWNLOADING: {
      ShowIcons(true, false);
      // Alpha moves by 1.0 per second of unscaled time, so falling from 1.0 to just under 0.3
      // takes about 0.7 s, even at time scale 0.
      float step = engine::Time::unscaledDeltaTime() * (isFadingOut ? -1.0f : 1.0f);
      float whiteAlpha = 0.0f;
      for (size_t k = 0; k < icons.size(); ++k) {
        engine::Image* icon = icons[k].get();
        if (!icon || !IsDownloading(k)) continue;
        icon->SetAlpha(icon->alpha() + step);
        // Even slots steer the turn; with both present the later one, slot 4, decides.
        if (k % 2 == 0) whiteAlpha = icon->alpha();
      }
      if (!isFadingOut && whiteAlpha > 0.99f) isFadingOut = true;
      if (isFadingOut && whiteAlpha < 0.3f) isFadingOut = false;
      break;
    }
    case DownloadStatus::DOWNLOADFAILED:
      ShowIcons(false, true);
      break;
    case DownloadStatus::DOWNLOADED:
    case DownloadStatus::HIDDEN:
      ShowIcons(false, false);
      break;
  }
}

void ShowGhostDownloadStatus::ResetColors() {
  for (size_t k = 0; k < icons.size(); ++k) {
    engine::Image* icon = icons[k].get();
    if (icon && IsDownloading(k)) icon->color = k % 2 == 0 ? initialColorWhite : initialColorBlack;
  }
  isFadingOut = false;
}

}  // namespace game
