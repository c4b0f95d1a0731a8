// The --input timeline parser must refuse any bytes cleanly, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputMap.h"
#include "engine/input/InputScript.h"
#include "game/frame/controls/DefaultControls.h"

// Parses each input as a timeline against the game's default controls, built once and shared by
// later runs, and traps when a refusal's error does not start with "line ".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::InputMapLibrary actions = game::DefaultControls();
  std::string error;
  auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &actions, error);
  if (!script && error.rfind("line ", 0) != 0) __builtin_trap();
  return 0;
}
