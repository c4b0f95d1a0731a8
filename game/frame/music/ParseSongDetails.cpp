/*
 * Turns underscores into spaces, then splits at the first "!" only, so "A!B!C" reads "A | B!C".
 */
#include "game/frame/music/ParseSongDetails.h"

#include <algorithm>

namespace game {

std::string ParseSongDetails::GetGoodString(std::string_view name) {
  std::string text(name);
  std::replace(text.begin(), text.end(), '_', ' ');
  const size_t bang = text.find('!');
  if (bang == std::string::npos) return text;
  return text.substr(0, bang) + " | " + text.substr(bang + 1);
}

}  // namespace game
