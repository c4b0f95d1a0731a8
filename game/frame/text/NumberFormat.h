#pragma once
// Numbers as the player reads them: thousands grouped with ",", no decimals, and nothing at all
// for 0 (a score of nothing shows as an empty line, not as "0").

#include <cstdint>
#include <string>

namespace game {

// "1,234,567"; "-2,000"; "" for 0.
std::string FormatGrouped(int64_t value);

}  // namespace game
