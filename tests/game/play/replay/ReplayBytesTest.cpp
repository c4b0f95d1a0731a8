// The replay format: input bytes, rotation bytes, and the replay bytes written, read back through
// Base64 and refused.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "game/play/ReplayManager.h"
#include "game/play/replay/ReplayXml.h"
#include "support/Fixtures.h"

namespace {

using game::ReplayManager;
using game::replay::ReplayData;
using game::replay::ReplayKey_Car;
using game::replay::RotationApproximate;

// A missing file fails the test but returns empty text, so the caller carries on and its own
// comparison fails as well.
std::string Fixture(const char* name) {
  std::optional<std::string> text = engine::Files::ReadAll(std::string(COUNTERSTEER_TEST_DATA) + "/replay/" + name);
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

// Copies by length and not up to a terminator, so control bytes such as those in the garbage row
// arrive unchanged.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The record of recorded.xml: awkward floats, both input extremes, every rotation edge.
ReplayData Recorded() {
  // Fields not set here keep a new record's values, such as version 2 and level index -1, and
  // recorded.xml has to hold those too.
  ReplayData d;
  d.carIndex = 3;
  d.carColor = 7;
  d.carLivery = 2;
  d.levelName = "DriftTrack1";
  ReplayKey_Car a;
  a.frame = 0;
  // -0.0f equals 0.0f under ==, so losing its sign shows only in the bitwise comparison.
  a.position = {0.1f, -0.0f, 12.5f};
  a.rotation = {0, 254, 127};
  a.throttleInput = 127;
  // -63 is what a steering input of -0.5 is stored as.
  a.steeringInput = -63;
  a.gear = 2;
  ReplayKey_Car b;
  b.frame = 1;
  // The largest float, the smallest denormal and the smallest normal one (negated) need enough
  // digits in the text to come back to the same bits.
  b.position = {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), -1.17549435e-38f};
  b.rotation = {255, 1, 0};
  b.velocity = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1e-7f};
  // -128 fits the byte although full reverse input is stored as -127, so the reader has to take
  // the type's whole range and not only what the converter gives.
  b.throttleInput = -128;
  b.steeringInput = 1;
  b.brakeInput = 64;
  b.handbrakeInput = true;
  b.gear = 255;
  d.keys = {a, b};
  return d;
}

// Every float the same to the bit (so -0 is not 0).
void ExpectBitExact(const ReplayData& got, const ReplayData& want) {
  // Covers the fields that are not floats. It would fail on a NaN, which is unequal to itself, so
  // records holding one need their own check.
  EXPECT_EQ(got, want);
  // Stops here on a length mismatch, as the loop indexes both lists by the length of one.
  ASSERT_EQ(got.keys.size(), want.keys.size());
  for (size_t i = 0; i < got.keys.size(); ++i) {
    for (auto [g, w] : {std::pair{got.keys[i].position, want.keys[i].position},
                        std::pair{got.keys[i].velocity, want.keys[i].velocity}}) {
      EXPECT_EQ(std::bit_cast<uint32_t>(g.x), std::bit_cast<uint32_t>(w.x));
      EXPECT_EQ(std::bit_cast<uint32_t>(g.y), std::bit_cast<uint32_t>(w.y));
      EXPECT_EQ(std::bit_cast<uint32_t>(g.z), std::bit_cast<uint32_t>(w.z));
    }
  }
}

// The cast drops the fraction toward zero on both sides: 0.5 x 127 = 63.5 gives 63 and -0.5 gives
// -63. Input beyond full scale is held at 127 or -127, and NaN becomes 0.
TEST(ReplayInputs, InputsAreStoredTimes127TruncatedAndKeptWithinTheirByte) {
  struct Row {
    float input;
    int8_t stored;
  };
  const Row rows[] = {{-0.5f, -63}, {0.5f, 63},     {1.0f, 127},  {1.01f, 127},  {-1.01f, -127}, {-1.0f, -127},
                      {0.999f, 126}, {-0.004f, 0}, {250.0f, 127}, {std::nanf(""), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    EXPECT_EQ(ReplayManager::NormalizedFloatToSByte(row.input), row.stored);
  }
  // Reading divides by 127, so -0.5 comes back as about -0.496. The truncation can cost almost
  // 1/127 of the range.
  EXPECT_FLOAT_EQ(ReplayManager::SByteToNormalizedFloat(-63), -63.0f / 127.0f);
}

// The byte is the angle x 255 / 360 with the fraction dropped: 180 gives 127.5, stored as 127, and
// 359.9 gives 254.9, stored as 254. A whole turn counts as 0.
TEST(ReplayRotation, AnglesAreBroughtIntoOneTurnAndStoredIn255Steps) {
  struct Row {
    float degrees;
    uint8_t stored;
  };
  // -1e-8 is the delicate row: adding 360 to it rounds to exactly 360 in a float, which must
  // become 0 and not 255. An infinite angle has no place in the turn and is stored as 0.
  const Row rows[] = {{0.0f, 0}, {359.9f, 254}, {-0.1f, 254}, {180.0f, 127}, {360.0f, 0}, {-360.0f, 0},
                      {720.5f, 0}, {1.42f, 1}, {-1e-8f, 0}, {std::numeric_limits<float>::infinity(), 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.degrees);
    EXPECT_EQ(RotationApproximate::AngleToByte(row.degrees), row.stored);
  }
}

TEST(ReplayRotation, ARotationComesBackWithinOneStepPerAxis) {
  // One step is about 1.41 degrees, and dropping the fraction loses less than that.
  const float step = 360.0f / 255.0f;
  for (float x : {0.0f, 10.0f, 45.5f, 80.0f, 280.0f, 359.0f}) {
    for (float y : {0.0f, 1.3f, 90.0f, 181.7f, 359.9f}) {
      for (float z : {0.0f, 33.3f, 200.0f, 358.6f}) {
        // The expected angles go through a quaternion and back as well, so both sides name a
        // rotation the same way and only the loss from the bytes is left to measure.
        engine::Vec3 want = engine::EulerAngles(engine::Euler(x, y, z));
        engine::Vec3 got = engine::EulerAngles(RotationApproximate::From(engine::Euler(x, y, z)).ToQuaternion());
        for (int axis = 0; axis < 3; ++axis) {
          float d = std::fabs(got[axis] - want[axis]);
          // Takes the short way round the circle: 359.9 against 0.1 differs by 359.8 in numbers
          // but by 0.2 degrees in fact.
          d = std::min(d, 360.0f - d);
          EXPECT_LE(d, step + 1e-3f) << x << " " << y << " " << z << " axis " << axis;
        }
      }
    }
  }
}

// The defaults belong to the format, because the reader leaves them in place for elements a
// document lacks. The document is compared byte for byte, so a change of spacing or element order
// fails here too.
TEST(ReplayBytes, AFreshRecordWritesTheGoldenDocument) {
  ReplayData fresh;
  EXPECT_EQ(fresh.replayVersion, 2);
  EXPECT_EQ(fresh.levelIndex, -1);
  EXPECT_EQ(fresh.FPS, 0);
  EXPECT_FALSE(fresh.levelName.has_value());
  EXPECT_EQ(game::replay::WriteXml(fresh), Bytes(Fixture("fresh.xml")));
}

// Writing is checked against the file before reading is tried, so an error made the same way in
// writer and reader cannot cancel itself out.
TEST(ReplayBytes, ARecordedRecordWritesTheGoldenDocumentAndComesBackBitExactThroughBase64) {
  std::vector<uint8_t> bytes = game::replay::WriteXml(Recorded());
  EXPECT_EQ(bytes, Bytes(Fixture("recorded.xml")));
  std::optional<std::vector<uint8_t>> decoded = engine::Base64::Decode(engine::Base64::Encode(bytes));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, bytes);
  // Despite the function's name, the buffer it is given here is the plain XML from WriteXml.
  std::unique_ptr<ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(*decoded);
  ASSERT_NE(back, nullptr);
  ExpectBitExact(*back, Recorded());
}

TEST(ReplayBytes, AnotherWritersFormReadsTheSame) {
  // A byte-order mark, a shorter declaration, a comment, tabs, CRLF and a default namespace.
  std::unique_ptr<ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(Bytes(Fixture("recorded_bom.xml")));
  ASSERT_NE(back, nullptr);
  ExpectBitExact(*back, Recorded());
  // NaN is a value too.
  std::string withNan = Fixture("recorded.xml");
  // The count of 10 is the length of <x>INF</x>, and the first match is the velocity of the second
  // key. A replacement of another length would need the count kept apart from it.
  withNan.replace(withNan.find("<x>INF</x>"), 10, "<x>NaN</x>");
  back = ReplayManager::GetReplayDataFromCompressedBuffer(Bytes(withNan));
  ASSERT_NE(back, nullptr);
  // Checked by itself, since ExpectBitExact compares with == first and NaN fails that.
  EXPECT_TRUE(std::isnan(back->keys[1].velocity.x));
}

TEST(ReplayBytes, BadBytesGiveNoRecordAndSayWhy) {
  const std::string golden = Fixture("recorded.xml");
  // Returns a copy of the golden text with the first match replaced. Text that is not found fails
  // the test; otherwise the row would go on with an unchanged, valid document.
  auto with = [&](const char* from, const char* to) {
    std::string s = golden;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, std::string(from).size(), to);
    return s;
  };
  // The length that follows is the size of the input in bytes: two control bytes and seven letters
  // make the 9 in the garbage row.
  const std::string couldNot = "Couldn't decompress byte array into replay data. Data length: ";
  struct Row {
    const char* what;
    std::string bytes;
    std::string logged;
  };
  // The number rows go just past a limit, such as car 6 where 0..5 is allowed, and expect the
  // whole record to be refused instead of the value being clamped. Spelling counts as well: INF is
  // read elsewhere in this file, but inf is not a float.
  const std::vector<Row> rows = {
      {"empty", "", "Error decompressing byte array into replay data."},
      {"garbage", "\x01\x02garbage", couldNot + "9 Error: "},
      {"truncated", golden.substr(0, golden.size() / 2), couldNot + std::to_string(golden.size() / 2) + " Error: "},
      {"another document", "<SaveData/>", "not <ReplayData>"},
      {"nil", R"(<ReplayData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:nil="true"/>)",
       "Replay data was null after deserializing!"},
      {"car 6", with("<carIndex>3<", "<carIndex>6<"), "<carIndex> is not a whole number in 0..5"},
      {"car -1", with("<carIndex>3<", "<carIndex>-1<"), "<carIndex> is not a whole number in 0..5"},
      {"colour 8", with("<carColor>7<", "<carColor>8<"), "<carColor> is not a whole number in 0..7"},
      {"livery 4", with("<carLivery>2<", "<carLivery>4<"), "<carLivery> is not a whole number in 0..3"},
      {"throttle 128", with("<throttleInput>127<", "<throttleInput>128<"), "<throttleInput> is not a whole number"},
      {"gear 256", with("<gear>255<", "<gear>256<"), "<gear> is not a whole number in 0..255"},
      {"rotation -1", with("<x>255</x>", "<x>-1</x>"), "<x> is not a whole number in 0..255"},
      {"version 300", with("<replayVersion>2<", "<replayVersion>300<"), "<replayVersion> is not a whole number"},
      {"frame beyond int32", with("<frame>1<", "<frame>2147483648<"), "<frame> is not a whole number"},
      {"float beyond float", with("<z>12.5</z>", "<z>1e39</z>"), "<z> is not a float"},
      {"float word", with("<z>12.5</z>", "<z>inf</z>"), "<z> is not a float"},
      {"bool word", with(">true<", ">yes<"), "<handbrakeInput> is not true or false"},
      {"level index text", with("<levelIndex>-1<", "<levelIndex>one<"), "<levelIndex> is not a whole number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new capture for each row, so a message from the row before cannot satisfy this one.
    testsupport::LogCapture log;
    EXPECT_EQ(ReplayManager::GetReplayDataFromCompressedBuffer(Bytes(row.bytes)), nullptr);
    EXPECT_TRUE(log.Contains(row.logged)) << (log.lines.empty() ? "" : log.lines.back());
  }
}

TEST(ReplayBytes, MoreThan64MiBIsRefusedUnread) {
  // 64 x 1024 x 1024 + 1 = 67108865 bytes, one over the limit. Blanks alone are no XML document
  // either, so the logged size shows that the length is checked before parsing.
  std::vector<uint8_t> huge(game::replay::kMaxReplayBytes + 1, ' ');
  testsupport::LogCapture log;
  EXPECT_EQ(ReplayManager::GetReplayDataFromCompressedBuffer(huge), nullptr);
  EXPECT_TRUE(log.Contains("Data length: 67108865 Error: the replay is larger than 64 MiB"));
}

// The carIndex inside the unknown element must not overwrite the real 5, which shows that the
// element is skipped with its contents. The blanks around the 5 are allowed, and the unknown
// element among the keys adds no key.
TEST(ReplayBytes, MissingElementsKeepANewRecordsValuesAndUnknownOnesAreSkipped) {
  std::unique_ptr<ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(
      Bytes("<ReplayData><carIndex> 5 </carIndex><extra><carIndex>1</carIndex></extra>"
            "<keys><ReplayKey_Car><frame>4</frame></ReplayKey_Car><Other/></keys></ReplayData>"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->replayVersion, 2);
  EXPECT_EQ(back->carIndex, 5);
  EXPECT_EQ(back->levelIndex, -1);
  EXPECT_FALSE(back->levelName.has_value());
  ASSERT_EQ(back->keys.size(), 1u);
  EXPECT_EQ(back->keys[0].frame, 4);
  EXPECT_EQ(back->keys[0].position, game::replay::Vector3Serializer());
}

TEST(ReplayBytes, TextBetweenAKeysElementsIsSkipped) {
  struct Row {
    const char* key;  // What <ReplayKey_Car> holds
    int32_t frame;
    game::replay::Vector3Serializer position;
    uint8_t gear;
  };
  // In the second row the loose 1, y and z are dropped while the x and y elements give 2 and 3.
  // The position's z and the gear are absent there and stay 0.
  const Row rows[] = {
      {"a<frame>4</frame>b<![CDATA[c]]><gear>3</gear>d", 4, {}, 3},
      {"<position>1<x>2</x> <![CDATA[y]]><y>3</y>z</position><frame>5</frame>", 5, {2, 3, 0}, 0},
      {"<![CDATA[frame]]><frame>6</frame><!-- gear --><gear>7</gear>", 6, {}, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    std::unique_ptr<ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(
        Bytes(std::string("<ReplayData><keys><ReplayKey_Car>") + row.key + "</ReplayKey_Car></keys></ReplayData>"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->keys.size(), 1u);
    EXPECT_EQ(back->keys[0].frame, row.frame);
    EXPECT_EQ(back->keys[0].position, row.position);
    EXPECT_EQ(back->keys[0].gear, row.gear);
  }
}

TEST(ReplayBytes, AValueSplitByCommentsOrCdataReadsAsItsJoinedText) {
  struct Row {
    const char* name;  // What <levelName> holds
    const char* read;
  };
  // A piece that is only white space is dropped next to other text, but blanks that share a piece
  // with words stay. In the sixth row the blank from CDATA is kept and the two plain ones after it
  // are not, which leaves one trailing blank.
  const Row rows[] = {
      {"Drift<!-- c -->Track1", "DriftTrack1"},
      {"Drift<![CDATA[Track1]]>", "DriftTrack1"},
      {"<![CDATA[Drift]]>Track<![CDATA[1]]>", "DriftTrack1"},
      {"\n  <![CDATA[DriftTrack1]]>\n", "DriftTrack1"},
      // White space alone before the end tag counts only when nothing came before it.
      {"DriftTrack1<!-- c -->  ", "DriftTrack1"},
      {"DriftTrack1<![CDATA[ ]]>  ", "DriftTrack1 "},
      {"<!-- c -->  ", "  "},
      {"  ", "  "},
      {" Drift &amp; Track ", " Drift & Track "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each document also splits its numbers: 1 and 2 around a comment join to 12, and the blanks
    // around the 3 are ignored.
    std::unique_ptr<ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(
        Bytes(std::string("<ReplayData><levelName>") + row.name + "</levelName><keys><ReplayKey_Car>"
              "<frame>1<!-- c -->2</frame><gear> <!-- c -->3 </gear></ReplayKey_Car></keys></ReplayData>"));
    ASSERT_NE(back, nullptr);
    // Compared as an optional, so a missing name cannot pass for an empty one.
    EXPECT_EQ(back->levelName, std::optional<std::string>(row.read));
    ASSERT_EQ(back->keys.size(), 1u);
    EXPECT_EQ(back->keys[0].frame, 12);
    EXPECT_EQ(back->keys[0].gear, 3);
  }
}

}  // namespace
