#pragma once
// The phone store's implementation of the bridge: sign-in tries the silent sign-in first and
// then the service's own sign-in screen; scores and unlocks made while signed out sign in first.

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/BrimbleSocial.h"

namespace game {

class BrimbleSocialGooglePlay : public BrimbleSocial::BrimbleSocialBaseImplementation {
 public:
  using BrimbleSocialBaseImplementation::BrimbleSocialBaseImplementation;

  void Initialize() override;
  bool SignOut() override;
  void Authenticate(BrimbleSocial::BoolCallback callback) override;
  void ReportScore(int64_t score, const std::string& leaderboardIdentifier, BrimbleSocial::BoolCallback callback,
                   std::vector<int> details = {}) override;
  void UnlockAchievement(const std::string& achievementIdentifier, BrimbleSocial::BoolCallback callback) override;
  void UnlockAchievementIncrement(const std::string& achievementIdentifier, double increment,
                                  BrimbleSocial::BoolCallback callback) override;

  bool isInitialized = false;

 private:
  // A sign-in succeeded: the line (logged as from the caller), the announcement, the answer true.
  static void SignInSucceeded(LogCall line, const BrimbleSocial::BoolCallback& callback);
  // The failure answer after a failed sign-in: the warning (logged as from the caller), then false.
  static std::function<void()> WarnAndAnswerFalse(std::string warning, BrimbleSocial::BoolCallback callback,
                                                  SourceLocation where = SourceLocation::current());
};

// The desktop store's stub: the base behaviour only.
class BrimbleSocialSteamworks : public BrimbleSocial::BrimbleSocialBaseImplementation {
 public:
  using BrimbleSocialBaseImplementation::BrimbleSocialBaseImplementation;
};

}  // namespace game
