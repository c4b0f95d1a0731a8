// The save blob: its exact bytes, what it reads back, and what it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"
#include "support/Fixtures.h"

namespace {

using game::SaveDictionary;
using game::SaveGame;
using game::SaveValue;

// Turns save dictionaries into their XML blob and back, and checks the bytes, the value types and
// the refusals. A golden file pins the written form and is read back as well. For input the writer
// would not produce, two small helpers wrap hand-written records in a valid root, so a table row
// needs to give just a type and a text. The tests share no changing state and can run in any
// order.
std::string ReadFile(const std::string& path) {
  // Binary mode keeps line endings as stored, which the byte comparison needs. A file that cannot
  // be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One value for each type the blob carries: int, float and string. The string has quotes, an
// ampersand and angle brackets, which the XML must carry intact. The golden file matches exactly
// these entries, so a change here needs a new golden file.
SaveDictionary ThreeTypes() {
  SaveDictionary d;
  d.Set("SELECTED_CAR", int32_t{3});
  d.Set("TimeAirborneInFreeRoam", 12.75f);
  d.Set("WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP ", std::string("say \"hi\" & <bye>"));
  return d;
}

const std::string kGoldenPath = std::string(COUNTERSTEER_TEST_DATA) + "/saveblob/three_types.xml";

TEST(SaveBlob, MatchesTheGoldenFileByteForByte) {
  std::string golden = ReadFile(kGoldenPath);
  // Stops with the path when the file is missing, instead of printing a comparison with nothing.
  ASSERT_FALSE(golden.empty()) << kGoldenPath;
  EXPECT_EQ(SaveGame::ConvertDictionaryToByteArray(ThreeTypes()), golden);
}

TEST(SaveBlob, RoundTripsWithTypesKept) {
  // Reads the stored file rather than a blob written a moment ago, so a change made to writer and
  // reader together still has to read existing saves.
  std::optional<SaveDictionary> back = SaveGame::ConvertByteArrayToDictionary(ReadFile(kGoldenPath));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, ThreeTypes());
  ASSERT_NE(back->Find("SELECTED_CAR"), nullptr);
  // The type comes back from the record's type attribute, so 3 is still an int and not a float or
  // a text.
  EXPECT_TRUE(std::holds_alternative<int32_t>(*back->Find("SELECTED_CAR")));
  EXPECT_TRUE(std::holds_alternative<float>(*back->Find("TimeAirborneInFreeRoam")));
  // The key with the trailing space is not the key without it.
  EXPECT_EQ(back->Find("WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP"), nullptr);
}

TEST(SaveBlob, KeepsOddValuesExactly) {
  SaveDictionary d;
  d.Set("", std::string());
  d.Set("spaces", std::string("   "));
  // An XML parser turns a plain carriage return and line feed into one line feed, so the writer
  // has to encode the return for it to survive.
  d.Set("lines", std::string("a\r\nb\tc"));
  d.Set("unicode", std::string("\xD0\x96\xE6\xBC\xA2"));
  d.Set("min", std::numeric_limits<int32_t>::min());
  // Rounds to the smallest float above zero, while the next value is the largest finite one. Both
  // need enough digits in the text to come back bit for bit.
  d.Set("tiny", 1.0e-45f);
  d.Set("huge", 3.4028235e38f);
  d.Set("negzero", -0.0f);
  d.Set("inf", std::numeric_limits<float>::infinity());
  std::optional<SaveDictionary> back = SaveGame::ConvertByteArrayToDictionary(SaveGame::ConvertDictionaryToByteArray(d));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, d);
  std::string blob = SaveGame::ConvertDictionaryToByteArray(d);
  // The empty key is written as a self-closing element, and infinity in the XML Schema spelling,
  // which the strict reader below expects.
  EXPECT_NE(blob.find("<key />"), std::string::npos);
  EXPECT_NE(blob.find("<value xsi:type=\"xsd:float\">INF</value>"), std::string::npos);
}

TEST(SaveBlob, EmptyDictionaryIsAnEmptyRootAndPadsToTheBuffer) {
  std::string blob = SaveGame::ConvertDictionaryToByteArray(SaveDictionary());
  // The blob is text followed by zero bytes, so the text ends at the first zero.
  std::string text = blob.substr(0, blob.find('\0'));
  EXPECT_EQ(text,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ArrayOfKeyValuePairSerializeable xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />");
  // The text above is 177 bytes, and 79 zero bytes fill it up to 256.
  EXPECT_EQ(blob.size(), 256u);
  std::optional<SaveDictionary> back = SaveGame::ConvertByteArrayToDictionary(blob);
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->empty());
}

// Has no byte order mark and no padding, unlike written blobs, so the reader must accept text
// without either. The root declares the xsi prefix that the records use.
std::string Blob(const std::string& records) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ArrayOfKeyValuePairSerializeable xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">" +
         records + "</ArrayOfKeyValuePairSerializeable>";
}

// The key is k each time, so two records in one blob collide on purpose. The text goes in
// unescaped, which lets a test pass raw markup such as an entity.
std::string Record(const std::string& type, const std::string& text) {
  return "<KeyValuePairSerializeable><key>k</key><value xsi:type=\"" + type + "\">" + text +
         "</value></KeyValuePairSerializeable>";
}

TEST(SaveBlob, ReadsNumbersStrictly) {
  struct Case {
    const char* type;
    const char* text;
    bool ok;
    SaveValue value;
  };
  // Numbers may have white space around them and one sign, but the whole text must be used and
  // must fit: 2147483648 is one above the int maximum. Floats take exponents and the capital INF,
  // not hex, a decimal comma or an overflow such as 1e9999. Strings are taken as they are. A type
  // name outside the three, or with another prefix, is refused.
  const Case cases[] = {
      {"xsd:int", "12", true, int32_t{12}},
      {"xsd:int", " +7\n", true, int32_t{7}},
      {"xsd:int", "-2147483648", true, std::numeric_limits<int32_t>::min()},
      {"xsd:int", "2147483648", false, {}},
      {"xsd:int", "12a", false, {}},
      {"xsd:int", "1.5", false, {}},
      {"xsd:int", "", false, {}},
      {"xsd:int", "-", false, {}},
      {"xsd:int", "+-3", false, {}},
      {"xsd:float", "1.5", true, 1.5f},
      {"xsd:float", "-2.5E+2", true, -250.0f},
      {"xsd:float", ".5", true, 0.5f},
      {"xsd:float", "INF", true, std::numeric_limits<float>::infinity()},
      {"xsd:float", "-INF", true, -std::numeric_limits<float>::infinity()},
      {"xsd:float", "inf", false, {}},
      {"xsd:float", "infinity", false, {}},
      {"xsd:float", "1e9999", false, {}},
      {"xsd:float", "0x10", false, {}},
      {"xsd:float", "1,5", false, {}},
      {"xsd:string", "1,5", true, std::string("1,5")},
      {"xsd:double", "1.5", false, {}},
      {"xs:int", "1", false, {}},
  };
  for (const Case& c : cases) {
    // One bad value refuses the whole blob, so no half-read dictionary comes back.
    std::optional<SaveDictionary> d = SaveGame::ConvertByteArrayToDictionary(Blob(Record(c.type, c.text)));
    EXPECT_EQ(d.has_value(), c.ok) << c.type << " \"" << c.text << "\"";
    if (d && c.ok) {
      ASSERT_NE(d->Find("k"), nullptr);
      EXPECT_EQ(*d->Find("k"), c.value) << c.type << " \"" << c.text << "\"";
    }
  }
  // Kept out of the table because NaN is not equal to itself, so comparing values would fail even
  // on a correct read.
  std::optional<SaveDictionary> nan = SaveGame::ConvertByteArrayToDictionary(Blob(Record("xsd:float", "NaN")));
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(std::get<float>(*nan->Find("k"))));
}

TEST(SaveBlob, RefusesWhatIsNotASaveWithALogLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* log;
  };
  // Two log lines separate the cases. Broken XML, a wrong root or an incomplete record gives the
  // loading error; a root marked nil is well formed but holds no dictionary, so it gives the
  // conversion error. The unclosed case cuts at 90 characters, inside the root's first attribute.
  const Case cases[] = {
      {"empty text", "\xEF\xBB\xBF", "Error loading xml stream from save file..."},
      {"not xml", "this is not a save", "Error loading xml stream from save file..."},
      {"unclosed", Blob("").substr(0, 90), "Error loading xml stream from save file..."},
      {"wrong root", "<?xml version=\"1.0\"?><Settings><a>1</a></Settings>",
       "Error loading xml stream from save file..."},
      {"record without key",
       Blob("<KeyValuePairSerializeable><value xsi:type=\"xsd:int\">1</value></KeyValuePairSerializeable>"),
       "Error loading xml stream from save file..."},
      {"record without value", Blob("<KeyValuePairSerializeable><key>k</key></KeyValuePairSerializeable>"),
       "Error loading xml stream from save file..."},
      {"value without type", Blob("<KeyValuePairSerializeable><key>k</key><value>1</value></KeyValuePairSerializeable>"),
       "Error loading xml stream from save file..."},
      {"nil root",
       "<ArrayOfKeyValuePairSerializeable xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\" />",
       "Failed to convert byte array to dictionary! string: "},
  };
  for (const Case& c : cases) {
    // A new capture per case, so a line logged by an earlier one cannot satisfy the check.
    testsupport::LogCapture log;
    EXPECT_FALSE(SaveGame::ConvertByteArrayToDictionary(c.text).has_value()) << c.name;
    EXPECT_TRUE(log.Contains(c.log)) << c.name;
  }
  EXPECT_FALSE(SaveGame::ConvertByteArrayToDictionary("").has_value());
}

TEST(SaveBlob, ToleratesPaddingAndSkipsEmptyRecords) {
  std::string records = Record("xsd:int", "5") +
                        "<KeyValuePairSerializeable xsi:nil=\"true\" />"
                        "<Unknown>x</Unknown>";
  std::string text = Blob(records) + std::string(1000, '\0') + "garbage after the padding";
  std::optional<SaveDictionary> d = SaveGame::ConvertByteArrayToDictionary(text);
  // Of the three children one is a real record. The nil record and the unknown element are passed
  // over without refusing the save, and reading stops at the first zero byte, so the trailing
  // garbage does no harm.
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->size(), 1u);
  EXPECT_EQ(*d->Find("k"), SaveValue(int32_t{5}));

  // A document type declaration defines nothing: its entity is never expanded.
  std::string withEntity = "<!DOCTYPE a [<!ENTITY big \"AAAA\">]>" + Blob(Record("xsd:string", "&big;"));
  std::optional<SaveDictionary> e = SaveGame::ConvertByteArrayToDictionary(withEntity);
  // Refusing the text and reading it with the entity unexpanded are both accepted. What fails is
  // finding the entity's content in the value.
  if (e) {
    EXPECT_EQ(e->Find("k") ? std::get<std::string>(*e->Find("k")).find("AAAA") : std::string::npos,
              std::string::npos);
  }
}

TEST(SaveBlob, LaterRecordOfTheSameKeyWins) {
  std::optional<SaveDictionary> d =
      SaveGame::ConvertByteArrayToDictionary(Blob(Record("xsd:int", "1") + Record("xsd:string", "two")));
  ASSERT_TRUE(d.has_value());
  // The second record replaces the first, type included: the int 1 becomes the string two.
  EXPECT_EQ(d->size(), 1u);
  EXPECT_EQ(*d->Find("k"), SaveValue(std::string("two")));
}

TEST(SaveBlob, CloudQuotingRoundTrips) {
  // The backslash texts are the hard ones: a backslash already in the text must be told apart from
  // one the escaping added, or the way back would drop it.
  const std::string texts[] = {"", "plain", "a \"quoted\" word", "a \\\"pre-escaped\\\" one", "\\", "\"\"\\\\\""};
  for (const std::string& t : texts) {
    std::string escaped = SaveGame::EscapeForCloud(t);
    EXPECT_EQ(SaveGame::UnescapeFromCloud(escaped), t) << t;
  }
  EXPECT_EQ(SaveGame::EscapeForCloud("say \"hi\""), "say \\\"hi\\\"");
  // A full blob goes through the same trip, with the quotes of its attributes and its zero
  // padding.
  std::string blob = SaveGame::ConvertDictionaryToByteArray(ThreeTypes());
  std::optional<SaveDictionary> back =
      SaveGame::ConvertByteArrayToDictionary(SaveGame::UnescapeFromCloud(SaveGame::EscapeForCloud(blob)));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, ThreeTypes());
}

}  // namespace
