// Number texts of the game's XML files: what the readers take, and that a value as the XML
// parser leaves it (ended by a NUL) reads exactly as the same text given with its length.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/XmlText.h"

namespace {

namespace X = engine::XmlText;

std::optional<uint32_t> Bits(std::optional<float> value) {
  if (!value) return std::nullopt;
  return std::bit_cast<uint32_t>(*value);
}

TEST(XmlText, FloatsReadToTheNearestFloatWhicheverWayTheTextIsGiven) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* text;
    std::optional<float> value;  // Compared to the bit, so -0 is not 0
  };
  const Case cases[] = {
      {"0", 0.0f},
      {"-0", -0.0f},
      {"-0.0", -0.0f},
      {"12.5", 12.5f},
      {"0.1", 0.1f},
      {"-119.99306", -119.99306f},
      {"007.25", 7.25f},
      {"0.000000000000001", 1e-15f},
      {"123456789012345", 123456789012345.0f},
      // Exactly halfway between two floats: the even one.
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"16777217.0", 16777216.0f},
      // The nearest double to these is halfway between two floats, the text itself is not.
      {"6.67707371711731", 6.67707396f},
      {"3.46782910823822", 3.46782899f},
      // Beyond what is read in one division: 16 digits, exponents, special values.
      {"1234567890123456", 1234567890123456.0f},
      {"0.1000000000000001", 0.1f},
      {"1e-07", 1e-7f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      {"1.4e-45", std::numeric_limits<float>::denorm_min()},
      {"INF", kInf},
      {"-INF", -kInf},
      {" 1.5", 1.5f},
      {"1.5\n", 1.5f},
      {"+1.5", 1.5f},
      {".5", 0.5f},
      {"-.5", -0.5f},
      {"5.", 5.0f},
      // Refused.
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.5x", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      {"1e39", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Bits(X::ParseFloat(c.text)), Bits(c.value));
    EXPECT_EQ(Bits(X::ParseFloat(std::string_view(c.text))), Bits(c.value));
  }
  std::optional<float> nan = X::ParseFloat("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(XmlText, EveryFloatsTextReadsBackToTheSameBits) {
  // A spread of bit patterns over every sign, exponent and significand, special values apart.
  int checked = 0;
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    char text[X::kMaxNumberChars + 1];
    *X::FloatTo(text, value) = '\0';
    ASSERT_EQ(Bits(X::ParseFloat(static_cast<const char*>(text))), std::bit_cast<uint32_t>(value)) << text;
    ++checked;
  }
  EXPECT_GT(checked, 60000);
}

TEST(XmlText, WholeNumbersReadWithinTheirRangeWhicheverWayTheTextIsGiven) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* text;
    int64_t min, max;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"0", -128, 127, 0},
      {"-0", -128, 127, 0},
      {"127", -128, 127, 127},
      {"-128", -128, 127, -128},
      {"128", -128, 127, std::nullopt},
      {"-129", -128, 127, std::nullopt},
      {"007", 0, 255, 7},
      {"999999999999999999", kMin, kMax, 999999999999999999},
      {"-999999999999999999", kMin, kMax, -999999999999999999},
      {"1234567890123456789", kMin, kMax, 1234567890123456789},
      {"9223372036854775807", kMin, kMax, kMax},
      {"-9223372036854775808", kMin, kMax, kMin},
      {"9223372036854775808", kMin, kMax, std::nullopt},
      {" 5", 0, 255, 5},
      {"5\r\n", 0, 255, 5},
      {"+5", 0, 255, 5},
      {"", 0, 255, std::nullopt},
      {"-", -128, 127, std::nullopt},
      {"5x", 0, 255, std::nullopt},
      {"--5", -128, 127, std::nullopt},
      {"1.0", 0, 255, std::nullopt},
      {"1 2", 0, 255, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(X::ParseInt(c.text, c.min, c.max), c.value);
    EXPECT_EQ(X::ParseInt(std::string_view(c.text), c.min, c.max), c.value);
  }
}

}  // namespace
