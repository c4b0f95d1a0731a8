#pragma once
// The song panel's text of a clip name: clips are named artist, "!", title, with "_" for spaces.

#include <string>
#include <string_view>

namespace game {

namespace ParseSongDetails {
// "Some_Band!Fast_Song" reads "Some Band | Fast Song": the part before the first "!", " | ",
// then the rest. A name without "!" reads as it is, with its "_" as spaces.
std::string GetGoodString(std::string_view name);
}  // namespace ParseSongDetails

}  // namespace game
