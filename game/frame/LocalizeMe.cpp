/*
 * Defines the label's wake-up and language-update hooks, both with empty bodies.
 */
#include "game/frame/LocalizeMe.h"

#include "game/frame/Localization.h"

namespace game {

void LocalizeMe::Awake() {}

void LocalizeMe::UpdateLanguage() {}

}  // namespace game
