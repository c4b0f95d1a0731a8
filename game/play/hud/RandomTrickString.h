#pragma once
// Words that rate a trick by its size, each followed by one blank, drawn from the game's one
// random source.

#include <string>

namespace game {

class RandomTrickString {
 public:
  static std::string RandomWordStringLow();
  static std::string RandomWordStringMedium();
  static std::string RandomWordStringLarge();
  static std::string RandomWordStringHuge();
  static std::string RandomWordStringMonster();
};

}  // namespace game
