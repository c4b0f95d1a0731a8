/*
 * Reads the stored consent flags, any nonzero number counting as true, then marks them ready,
 * which ends EntryPoint's consent wait.
 */
#include "game/frame/startup/Gdpr.h"

#include "engine/platform/Preferences.h"

namespace game {

void Gdpr::Initialize() {
  Flags& flags = *flags_;
  flags.applicable = engine::Preferences::GetInt(kApplicableKey, 1) != 0;
  flags.consentGiven = engine::Preferences::GetInt(kConsentGivenKey, 0) != 0;
  flags.initialized = true;
}

}  // namespace game
