#pragma once
// Data-protection consent. At start-up the consent flags come from the per-key store; the
// one-time region query and the consent prompt come with the consent screens. Until an answer is
// stored, the consent law counts as applying and no consent as given.

namespace game {

class Gdpr {
 public:
  static constexpr const char* kApplicableKey = "Gdpr.IsGdprApplicable";
  static constexpr const char* kConsentGivenKey = "Gdpr.IsGdprConsentGiven";

  static void Initialize();  // Start-up hook, before the first scene
  static bool IsInitialized() { return initialized_; }
  static bool IsGdprApplicable() { return applicable_; }
  static bool IsConsentGiven() { return consentGiven_; }
  // The player must still be asked: the law applies and no consent is stored.
  static bool IsConsentPromptRequired() { return applicable_ && !consentGiven_; }

 private:
  static bool initialized_;
  static bool applicable_;
  static bool consentGiven_;
};

}  // namespace game
