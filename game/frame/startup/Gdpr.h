#pragma once
// Data-protection consent. At start-up the consent flags come from the per-key store; the
// one-time region query and the consent prompt come with the consent screens. Until an answer is
// stored, the consent law counts as applying and no consent as given.

#include "game/GameServices.h"

namespace game {

class Gdpr {
 public:
  static constexpr const char* kApplicableKey = "Gdpr.IsGdprApplicable";
  static constexpr const char* kConsentGivenKey = "Gdpr.IsGdprConsentGiven";

  static void Initialize();  // Start-up hook, before the first scene
  static bool IsInitialized() { return flags_->initialized; }
  // Nothing in the game calls this yet; the consent screens will.
  static bool IsGdprApplicable() { return flags_->applicable; }
  // The player must still be asked: the law applies and no consent is stored.
  static bool IsConsentPromptRequired() { return flags_->applicable && !flags_->consentGiven; }

 private:
  struct Flags {
    bool initialized = false;
    bool applicable = true;
    bool consentGiven = false;
  };
  static inline const WorldLocal<Flags> flags_;
};

}  // namespace game
