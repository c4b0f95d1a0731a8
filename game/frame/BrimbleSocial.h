#pragma once
// The bridge to the store's game service. On a desktop the service is local: the player is the
// local user, and the start-up sign-in answers a frame after the bridge starts (or later, or as a
// failure, by setting). Listeners of OnAuthenticationChanged hear each sign-in answer once.

#include <string>

#include "engine/core/Routine.h"
#include "game/frame/BrimbleEvent.h"
#include "game/frame/BrimbleSingleton.h"

namespace game {

class BrimbleSocial : public BrimbleSingleton<BrimbleSocial> {
 public:
  static BrimbleEvent<bool> OnAuthenticationChanged;  // success

  // Settings of the local service.
  static void SetFailSignIn(bool fail);
  static void SetAnswerDelay(double seconds);  // Real seconds before a sign-in answers

  void Awake() override;
  void Start() override;

  // Asks for a sign-in; the answer reaches OnAuthenticationChanged.
  void Authenticate();
  bool IsSignedIn() const { return signedIn_; }
  std::string LocalPlayerId() const;

 private:
  engine::Routine SignIn();
  bool signedIn_ = false;
  static bool failSignIn_;
  static double answerDelay_;
};

}  // namespace game
