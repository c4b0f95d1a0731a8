// Base64 text of the personal-best replay files: strict decoding and the round trip.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Base64.h"

namespace {

TEST(Base64, DecodesStrictly) {
  struct Case {
    std::string_view text;
    bool ok;
    const char* bytes;
  };
  const Case cases[] = {
      {"", true, ""},
      {"TQ==", true, "M"},
      {"TWE=", true, "Ma"},
      {"TWFu", true, "Man"},
      {"TWFu\r\nTWE=\n", true, "ManMa"},  // Line breaks an editor added
      {"TWF", false, ""},                 // Not a multiple of four
      {"TW=u", false, ""},                // Padding in the middle
      {"TQ==TWFu", false, ""},            // Padding before the end
      {"TR==", false, ""},                // Padding bits not zero
      {"TWE*", false, ""},                // Outside the alphabet
      {"====", false, ""},
      {"<Replay/>", false, ""},
      // White space anywhere is skipped, the rest judged the same; nothing else is skipped.
      {" T W F u ", true, "Man"},
      {"TQ=\t=\f\v", true, "M"},
      {"TR=\n=", false, ""},
      {"TW\nE*", false, ""},
      {"TWFu\x01", false, ""},
      {std::string_view("TWFu\0\0\0\0", 8), false, ""},
      {"T WF", false, ""},
      {"TWFu TQ==", true, "ManM"},
      {"TWFuTQ== ", true, "ManM"},
  };
  for (const Case& c : cases) {
    std::optional<std::vector<uint8_t>> out = engine::Base64::Decode(c.text);
    ASSERT_EQ(out.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(std::string(out->begin(), out->end()), c.bytes) << c.text;
    }
  }
}

TEST(Base64, RoundTripsEveryByte) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  // Every length up to a few of the encoder's and decoder's wide steps, then every byte.
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 26; ++n) lengths.push_back(n);
  lengths.push_back(256);
  for (size_t n : lengths) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
    std::string text = engine::Base64::Encode(part);
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    EXPECT_EQ(engine::Base64::Decode(text), part) << n;
  }
  EXPECT_EQ(engine::Base64::Encode(std::string_view("Many hands make light work.")), "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu");
  EXPECT_EQ(engine::Base64::Encode(std::string_view("light wo")), "bGlnaHQgd28=");
}

TEST(Base64, LongTextsDecodeWholeAndAnyBadSymbolRefusesThem) {
  // A replay's text is long: the decoder goes through it in steps of several symbols and in
  // stretches of many; every length around those steps comes back whole.
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < 6160; ++i) bytes.push_back(static_cast<uint8_t>(i * 7 + i / 256));
  std::vector<size_t> lengths;
  for (size_t n = 3060; n <= 3084; ++n) lengths.push_back(n);
  for (size_t n = 6140; n <= 6160; ++n) lengths.push_back(n);
  for (size_t n : lengths) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(engine::Base64::Decode(engine::Base64::Encode(part)), part) << n;
  }
  // 2,050 quads: a symbol outside the alphabet, or padding, anywhere refuses the whole text.
  const std::string text = engine::Base64::Encode(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6150));
  ASSERT_EQ(text.size(), 8200u);
  ASSERT_TRUE(engine::Base64::Decode(text).has_value());
  for (size_t at : {0, 1, 2, 3, 4, 7, 9, 14, 15, 4095, 4096, 4097, 8191, 8195, 8196, 8197, 8198, 8199}) {
    for (char bad : {'*', '=', '\0', '\x80', '\xFF'}) {
      std::string broken = text;
      broken[at] = bad;
      if (broken == text) continue;
      // Padding in the very last place is padding: its bits then decide.
      if (bad == '=' && at == 8199) continue;
      EXPECT_FALSE(engine::Base64::Decode(broken).has_value()) << at << " " << int(bad);
    }
  }
}

}  // namespace
