#include "game/frame/startup/Gdpr.h"

#include "engine/platform/Preferences.h"

namespace game {

bool Gdpr::initialized_ = false;
bool Gdpr::applicable_ = true;
bool Gdpr::consentGiven_ = false;

void Gdpr::Initialize() {
  applicable_ = engine::Preferences::GetInt(kApplicableKey, 1) != 0;
  consentGiven_ = engine::Preferences::GetInt(kConsentGivenKey, 0) != 0;
  initialized_ = true;
}

}  // namespace game
