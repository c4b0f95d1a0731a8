// Feeds Base64 text, as the personal-best replay files hold it, through the decoder into the
// replay reader. Decoded bytes re-encode to the same text (less white space); an accepted record
// goes through Base64 and back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "game/play/replay/ReplayXml.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<std::vector<uint8_t>> bytes = engine::Base64::Decode(text);
  if (!bytes) return 0;
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') compact += c;
  }
  if (engine::Base64::Encode(*bytes) != compact) std::abort();
  game::replay::ReadResult read =
      game::replay::ReadXml(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (read.status != game::replay::ReadResult::Status::Ok) return 0;
  std::vector<uint8_t> written = game::replay::WriteXml(*read.data);
  std::optional<std::vector<uint8_t>> back = engine::Base64::Decode(engine::Base64::Encode(written));
  if (!back || *back != written) std::abort();
  game::replay::ReadResult again =
      game::replay::ReadXml(std::string_view(reinterpret_cast<const char*>(back->data()), back->size()));
  if (again.status != game::replay::ReadResult::Status::Ok) std::abort();
  if (again.data->keys.size() != read.data->keys.size() || again.data->levelName != read.data->levelName) std::abort();
  return 0;
}
