#include "game/frame/platform/BrimbleSocialGooglePlay.h"

#include <cmath>

#include "engine/platform/StoreService.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

void BrimbleSocialGooglePlay::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  // The start-up sign-in: a failure is announced too, so the save loads its local copy.
  Authenticate([](bool success) {
    if (!success) BrimbleSocial::NotifyAuthenticationChanged(false);
  });
}

bool BrimbleSocialGooglePlay::SignOut() { return false; }

void BrimbleSocialGooglePlay::Authenticate(BrimbleSocial::BoolCallback callback) {
  if (IsSignedIn()) {
    BrimbleDebug::Log("[Google Play] Already signed in.");
    if (callback) callback(true);
    return;
  }
  service().SilentSignIn(Guard([this, callback](engine::SignInStatus status) {
    if (status == engine::SignInStatus::Success) {
      BrimbleDebug::Log("[Google Play] Automatic sign in successful.");
      BrimbleSocial::NotifyAuthenticationChanged(true);
      if (callback) callback(true);
      return;
    }
    BrimbleDebug::Log(std::string("[Google Play] Automatic sign in failed: ") + engine::SignInStatusName(status));
    service().InteractiveSignIn(Guard([callback](engine::SignInStatus manual) {
      if (manual == engine::SignInStatus::Success) {
        BrimbleDebug::Log("[Google Play] Manual sign in successful.");
        BrimbleSocial::NotifyAuthenticationChanged(true);
        if (callback) callback(true);
        return;
      }
      BrimbleDebug::LogWarning(std::string("[Google Play] Manual sign in failed: ") + engine::SignInStatusName(manual));
      if (callback) callback(false);
    }));
  }));
}

void BrimbleSocialGooglePlay::ReportScore(int64_t score, const std::string& leaderboardIdentifier,
                                          BrimbleSocial::BoolCallback callback) {
  if (IsSignedIn()) {
    service().SubmitScore(leaderboardIdentifier, score, callback);
    return;
  }
  // The sign-in announces its own success; the submission follows it.
  Authenticate(Guard([this, score, leaderboardIdentifier, callback](bool success) {
    if (success) {
      service().SubmitScore(leaderboardIdentifier, score, callback);
      return;
    }
    BrimbleDebug::LogWarning("[Google Play] Failed to report score {0} to leaderboard {1} because sign-in failed.", score,
                             leaderboardIdentifier);
    if (callback) callback(false);
  }));
}

void BrimbleSocialGooglePlay::UnlockAchievement(const std::string& achievementIdentifier,
                                                BrimbleSocial::BoolCallback callback) {
  if (IsSignedIn()) {
    service().UnlockAchievement(achievementIdentifier, callback);
    return;
  }
  Authenticate(Guard([this, achievementIdentifier, callback](bool success) {
    if (success) {
      service().UnlockAchievement(achievementIdentifier, callback);
      return;
    }
    BrimbleDebug::LogWarning("[Google Play] Failed to unlock achievement " + achievementIdentifier +
                             " because sign-in failed.");
    if (callback) callback(false);
  }));
}

void BrimbleSocialGooglePlay::UnlockAchievementIncrement(const std::string& achievementIdentifier, double increment,
                                                         BrimbleSocial::BoolCallback callback) {
  // Whole steps only.
  int steps = increment > 0.0 ? static_cast<int>(std::min(std::floor(increment), 2147483647.0)) : 0;
  if (IsSignedIn()) {
    service().IncrementAchievement(achievementIdentifier, steps, callback);
    return;
  }
  Authenticate(Guard([this, achievementIdentifier, steps, callback](bool success) {
    if (success) {
      service().IncrementAchievement(achievementIdentifier, steps, callback);
      return;
    }
    BrimbleDebug::LogWarning("[Google Play] Failed to increment achievement " + achievementIdentifier +
                             " because sign-in failed.");
    if (callback) callback(false);
  }));
}

}  // namespace game
