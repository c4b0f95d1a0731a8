/*
 * Looks up mode names and localized track titles by position, answering an out-of-range position
 * with nullptr for a mode and an empty string for a track. The mode comes from the save, the track
 * positions from values the scene's initializer sets beforehand.
 */
#include "game/play/session/LevelData.h"

#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/Localization.h"

namespace game {

namespace {

template <size_t N>
std::string Localized(const std::array<const char*, N>& keys, int32_t position) {
  // The sign is tested first because a negative value cast to size_t would become a huge one; with
  // N = 4, positions 0 to 3 pass.
  if (position < 0 || static_cast<size_t>(position) >= N) return {};
  return Localization::getString(keys[static_cast<size_t>(position)]);
}

}  // namespace

const char* LevelData::ModeName(int32_t gameMode) {
  if (gameMode < 0 || static_cast<size_t>(gameMode) >= Modes.size()) return nullptr;
  return Modes[static_cast<size_t>(gameMode)];
}

const char* LevelData::CurrentModeName() { return ModeName(SaveGame::GetInt(PlayerPrefsConstants::GAME_MODE, 0)); }

std::string LevelData::getDriftTrackString() { return Localized(DriftTracksStrings, DriftTracksPosition); }
std::string LevelData::getMtnDriftTrackString() { return Localized(MtnDriftTracksStrings, MtnDriftTracksPosition); }
std::string LevelData::getGymkhanaTrackString() { return Localized(GymkhanaTracksStrings, GymkhanaTracksPosition); }
std::string LevelData::getTutorialTrackString() { return Localized(TutorialTracksStrings, TutorialTracksPosition); }
std::string LevelData::getNightDriftString() { return Localized(NightDriftTracksStrings, NightDriftTracksPosition); }

}  // namespace game
