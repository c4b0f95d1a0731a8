/*
 * Logs a cancel event, then runs the calls in onCancel.
 */
#include "game/frontend/shared/CancelButton.h"

#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

void CancelButton::OnCancel() {
  BrimbleDebug::Log("CANCEL PRESSED");
  onCancel.Invoke();
}

}  // namespace game
