#include "game/frame/startup/BrimbleReviews.h"

namespace game {

bool BrimbleReviews::initialized_ = false;

void BrimbleReviews::Initialize() { initialized_ = true; }

}  // namespace game
