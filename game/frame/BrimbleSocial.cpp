/*
 * Runs the local sign-in as a coroutine: it waits, settles signedIn_, then raises the event with
 * the result. The delay is read before the wait and the failure flag after it, so a change of the
 * flag during the wait still counts.
 */
#include "game/frame/BrimbleSocial.h"

#include <cstdlib>

namespace game {

BrimbleEvent<bool> BrimbleSocial::OnAuthenticationChanged;
bool BrimbleSocial::failSignIn_ = false;
double BrimbleSocial::answerDelay_ = 0.0;

void BrimbleSocial::SetFailSignIn(bool fail) { failSignIn_ = fail; }
// Negative and NaN delays both fail the comparison and become 0, which makes SignIn answer on the
// next frame.
void BrimbleSocial::SetAnswerDelay(double seconds) { answerDelay_ = seconds > 0.0 ? seconds : 0.0; }

void BrimbleSocial::Awake() { BrimbleSingleton<BrimbleSocial>::Awake(); }

void BrimbleSocial::Start() {
  if (!IsValidSingleton()) return;
  Authenticate();
}

void BrimbleSocial::Authenticate() { StartRoutine(SignIn()); }

engine::Routine BrimbleSocial::SignIn() {
  if (answerDelay_ > 0.0) {
    co_await engine::WaitRealSeconds{static_cast<float>(answerDelay_)};
  } else {
    co_await engine::NextFrame{};
  }
  signedIn_ = !failSignIn_;
  BrimbleDebug::Log("Sign-in " + std::string(signedIn_ ? "succeeded" : "failed"));
  OnAuthenticationChanged.Raise(signedIn_);
}

std::string BrimbleSocial::LocalPlayerId() const {
  if (!signedIn_) return std::string();
  const char* user = std::getenv("USER");
  // An unset and an empty USER both give "local:player"; USER=ann gives "local:ann".
  return user && *user ? std::string("local:") + user : std::string("local:player");
}

}  // namespace game
