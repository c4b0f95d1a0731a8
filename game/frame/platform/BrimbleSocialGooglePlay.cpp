/*
 * Signs the player in to Google Play and makes score reports and achievement requests wait for
 * that sign-in. Authenticate tries the silent way and then the service's own screen, and both
 * successes end in SignInSucceeded, which announces before it answers. The other operations go
 * through the inherited WhenSignedIn, which runs them at once or after Authenticate, and a failed
 * sign-in logs a warning and answers false.
 */
#include "game/frame/platform/BrimbleSocialGooglePlay.h"

#include <cmath>

#include "engine/platform/StoreService.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

// The flag is set before the sign-in is asked for, so a second call does nothing even while the
// first answer is still pending.
void BrimbleSocialGooglePlay::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  // The start-up sign-in: a failure is announced too, so the save loads its local copy.
  Authenticate([](bool success) {
    if (!success) BrimbleSocial::NotifyAuthenticationChanged(false);
  });
}

bool BrimbleSocialGooglePlay::SignOut() { return false; }

// When already signed in, the callback gets true but nothing is announced, as listeners should
// hear a sign-in once.
void BrimbleSocialGooglePlay::Authenticate(BrimbleSocial::BoolCallback callback) {
  if (IsSignedIn()) {
    BrimbleDebug::Log("[Google Play] Already signed in.");
    if (callback) callback(true);
    return;
  }
  service().SilentSignIn(Guard([this, callback](engine::SignInStatus status) {
    if (status == engine::SignInStatus::Success) {
      SignInSucceeded("[Google Play] Automatic sign in successful.", callback);
      return;
    }
    BrimbleDebug::Log(std::string("[Google Play] Automatic sign in failed: ") + engine::SignInStatusName(status));
    // This answer needs a Guard of its own: the player may take a while on the sign-in screen, and
    // the implementation may be gone by then.
    service().InteractiveSignIn(Guard([callback](engine::SignInStatus manual) {
      if (manual == engine::SignInStatus::Success) {
        SignInSucceeded("[Google Play] Manual sign in successful.", callback);
        return;
      }
      BrimbleDebug::LogWarning(std::string("[Google Play] Manual sign in failed: ") + engine::SignInStatusName(manual));
      if (callback) callback(false);
    }));
  }));
}

// Listeners are told first, so an operation waiting in the callback runs after they have heard of
// the sign-in.
void BrimbleSocialGooglePlay::SignInSucceeded(LogCall line, const BrimbleSocial::BoolCallback& callback) {
  BrimbleDebug::Log(line);
  BrimbleSocial::NotifyAuthenticationChanged(true);
  if (callback) callback(true);
}

// The default for `where` is evaluated at the call, so it records the operation that asked. The
// warning text is built up front but logged only if the sign-in fails.
std::function<void()> BrimbleSocialGooglePlay::WarnAndAnswerFalse(std::string warning,
                                                                 BrimbleSocial::BoolCallback callback,
                                                                 SourceLocation where) {
  return [warning = std::move(warning), answer = AnswerFalse(std::move(callback)), where] {
    // Logged as from the operation that asked.
    BrimbleDebug::LogWarning(LogCall(warning, where));
    answer();
  };
}

// Unlike the base version, a score reported while signed out is held in the lambda, with its own
// copy of `details`, until the sign-in answers.
void BrimbleSocialGooglePlay::ReportScore(int64_t score, const std::string& leaderboardIdentifier,
                                          BrimbleSocial::BoolCallback callback, std::vector<int> details) {
  // The sign-in announces its own success; the submission follows it.
  WhenSignedIn([this, score, leaderboardIdentifier, callback,
                details] { service().SubmitScore(leaderboardIdentifier, score, details, callback); },
               WarnAndAnswerFalse(BrimbleDebug::Format("[Google Play] Failed to report score {0} to leaderboard {1} "
                                                       "because sign-in failed.",
                                                       score, leaderboardIdentifier),
                                  callback));
}

// Uses the service's unlock call, where the base version reports progress of 100.0.
void BrimbleSocialGooglePlay::UnlockAchievement(const std::string& achievementIdentifier,
                                                BrimbleSocial::BoolCallback callback) {
  WhenSignedIn([this, achievementIdentifier,
                callback] { service().UnlockAchievement(achievementIdentifier, callback); },
               WarnAndAnswerFalse("[Google Play] Failed to unlock achievement " + achievementIdentifier +
                                      " because sign-in failed.",
                                  callback));
}

// The increment is rounded down and capped before the cast, because converting a double beyond the
// int range is undefined. 2.9 gives 2 steps, 3,000,000,000 gives 2,147,483,647, and a negative
// value or NaN gives 0.
void BrimbleSocialGooglePlay::UnlockAchievementIncrement(const std::string& achievementIdentifier, double increment,
                                                         BrimbleSocial::BoolCallback callback) {
  // Whole steps only.
  int steps = increment > 0.0 ? static_cast<int>(std::min(std::floor(increment), 2147483647.0)) : 0;
  WhenSignedIn([this, achievementIdentifier, steps,
                callback] { service().IncrementAchievement(achievementIdentifier, steps, callback); },
               WarnAndAnswerFalse("[Google Play] Failed to increment achievement " + achievementIdentifier +
                                      " because sign-in failed.",
                                  callback));
}

}  // namespace game
