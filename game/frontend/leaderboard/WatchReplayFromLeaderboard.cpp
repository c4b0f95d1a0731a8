/*
 * Passes a replay button's press to the leaderboard page and picks the sound from its answer.
 */
#include "game/frontend/leaderboard/WatchReplayFromLeaderboard.h"

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

namespace game {

void WatchReplayFromLeaderboard::WatchReplay(int index) {
  BrimbleDebug::Log("Watch Replay: {0}", index);
  LeaderboardScreenUpdater* screen = page.get() ? page.get() : LeaderboardScreenUpdater::Instance();
  // The refusal branch also covers a missing page and a press while another download runs, so its
  // sound does not prove the row has no replay.
  if (screen && screen->TryDownloadAndPlayReplay(index)) {
    BrimbleDebug::Log("replay exists");
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_GUI_SELECT);
  } else {
    BrimbleDebug::Log("replay does NOT exist");
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT);
  }
}

}  // namespace game
