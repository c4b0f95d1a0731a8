/*
 * Supplies a random word for a trick, with one word list for each of five size grades. The grade
 * functions differ only in their lists and leave the choice to Pick.
 */
#include "game/play/hud/RandomTrickString.h"

#include <array>

#include "engine/core/Time.h"

namespace game {

namespace {
// N comes from the list itself, so words can be added without updating a count. Range's upper
// bound has to be exclusive, as index N lies past the end. The added space lets a caller append
// the next word directly.
template <size_t N>
std::string Pick(const std::array<const char*, N>& words) {
  return std::string(words[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))]) + " ";
}
}  // namespace

std::string RandomTrickString::RandomWordStringLow() {
  return Pick(std::array{"meh", "acceptable", "space-cadet", "tiny", "mini"});
}
std::string RandomTrickString::RandomWordStringMedium() {
  return Pick(std::array{"alright", "surf-style", "decent", "acceptable"});
}
std::string RandomTrickString::RandomWordStringLarge() {
  return Pick(std::array{"mad-decent", "steezy", "fly", "fabulous"});
}
std::string RandomTrickString::RandomWordStringHuge() {
  return Pick(std::array{"huge", "mad-steezy", "breathtaking", "magnificent", "marvelous"});
}
std::string RandomTrickString::RandomWordStringMonster() {
  return Pick(std::array{"holy $%##", "wow", "gruesome", "#swag", "nail-biting", "tyre-melting"});
}

}  // namespace game
