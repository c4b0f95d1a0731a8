/*
 * Records that the start-up hook has run, for IsInitialized to report.
 */
#include "game/frame/startup/BrimbleReviews.h"

namespace game {

void BrimbleReviews::Initialize() { initialized_ = true; }

}  // namespace game
