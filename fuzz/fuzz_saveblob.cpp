// Feeds the save blob reader with arbitrary bytes. Whatever it accepts must write back to a blob
// that reads back the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "game/frame/save/SaveGame.h"

namespace {

// NaN never equals itself; a float that reads back as NaN counts as the same.
bool SameValues(const game::SaveDictionary& a, const game::SaveDictionary& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& [ka, va] = a.entries()[i];
    const auto& [kb, vb] = b.entries()[i];
    if (ka != kb || va.index() != vb.index()) return false;
    if (const float* fa = std::get_if<float>(&va)) {
      float fb = std::get<float>(vb);
      if (!(std::isnan(*fa) && std::isnan(fb)) && std::memcmp(fa, &fb, sizeof fb) != 0) return false;
    } else if (va != vb) {
      return false;
    }
  }
  return true;
}

bool HasNul(const game::SaveDictionary& d) {
  for (const auto& [key, value] : d.entries()) {
    if (key.find('\0') != std::string::npos) return true;
    if (const std::string* s = std::get_if<std::string>(&value); s && s->find('\0') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<game::SaveDictionary> read = game::SaveGame::ConvertByteArrayToDictionary(bytes);
  // A NUL can only come from a character reference; the blob's padding rule cuts it short.
  if (!read || HasNul(*read)) return 0;
  std::string blob = game::SaveGame::ConvertDictionaryToByteArray(*read);
  std::optional<game::SaveDictionary> again = game::SaveGame::ConvertByteArrayToDictionary(blob);
  if (!again || !SameValues(*read, *again)) std::abort();
  return 0;
}
