#pragma once
// "language-check" (scene 103): one localized label that the scene switches through the languages,
// 4 frames each, for the window smoke test of the text service and its glyphs.
//
// Frames 4k to 4k + 3 show step k: 0 English, 1 Russian, 2 seven characters no font has (what
// Russian would look like without Cyrillic glyphs), 3 simplified Chinese, 4 traditional Chinese,
// 5 four characters no font has, 6 Japanese, 7 Korean; from step 8 on it stays Korean.

namespace engine {
class World;
}

namespace game {

inline constexpr int kLanguageCheckFramesPerStep = 4;

void BuildLanguageCheckScene(engine::World& world);

}  // namespace game
