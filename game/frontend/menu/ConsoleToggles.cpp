/*
 * Switches off the objects carrying these components as they awake.
 */
#include "game/frontend/menu/ConsoleToggles.h"

namespace game {

void EnableOptionsExitUWP::Awake() { gameObject()->SetActive(false); }

void EnableSignInButtonOnConsole::Awake() { gameObject()->SetActive(false); }

}  // namespace game
