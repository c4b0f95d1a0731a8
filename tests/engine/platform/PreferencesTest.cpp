/*
 * Checks what a preferences store must keep: types, exact keys and bytes, and the point at which
 * writes reach the file. Most checks go through the static engine::Preferences calls, which work
 * on whichever backend was last handed to Use. That backend is shared by the whole process, so a
 * test that installs one ends with Use(nullptr). The durability test holds its backends directly
 * instead, since it needs two of them open on one file.
 */
#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "support/Fixtures.h"

using engine::PrefValue;

namespace {

// Builds the tagged value that a backend's own Set takes; type has to match the field that is
// filled.
PrefValue Int(int v) {
  PrefValue p;
  p.type = PrefValue::Type::Int;
  p.i = v;
  return p;
}

}  // namespace

TEST(Preferences, SqliteKeepsEveryTypeAcrossAReopen) {
  testsupport::TempDir dir;
  auto file = dir.path() / "prefs.sqlite3";
  const std::string awkward = "it's \"quoted\"; DROP TABLE prefs; --";
  // The length is given because a plain C string would end at the NUL and leave only "a" of the
  // four bytes.
  const std::string binary("a\0b\xff", 4);
  {
    engine::Preferences::Use(engine::MakeSqlitePreferences(file));
    engine::Preferences::SetInt("LEVEL", -42);
    engine::Preferences::SetFloat("VOLUME", 0.1f);
    engine::Preferences::SetString("NAME", "Drifter");
    engine::Preferences::SetInt("WORLD_1_MISSION ", 1);   // Trailing space: a key of its own
    engine::Preferences::SetInt("WORLD_1_MISSION", 2);
    engine::Preferences::SetString(awkward, awkward);
    engine::Preferences::SetString("BYTES", binary);
    EXPECT_TRUE(engine::Preferences::Save());
    // Takes the first store out of use, so the reads below are answered by a second one opened on
    // the same file.
    engine::Preferences::Use(nullptr);
  }
  engine::Preferences::Use(engine::MakeSqlitePreferences(file));
  EXPECT_EQ(engine::Preferences::GetInt("LEVEL"), -42);
  EXPECT_EQ(engine::Preferences::GetFloat("VOLUME"), 0.1f);
  EXPECT_EQ(engine::Preferences::GetString("NAME"), "Drifter");
  EXPECT_EQ(engine::Preferences::GetInt("WORLD_1_MISSION "), 1);
  EXPECT_EQ(engine::Preferences::GetInt("WORLD_1_MISSION"), 2);
  EXPECT_EQ(engine::Preferences::GetString(awkward), awkward);
  EXPECT_EQ(engine::Preferences::GetString("BYTES"), binary) << "values are read with their length";
  // Two trailing spaces were never stored. Finding this key would mean that keys are trimmed or
  // padded when compared.
  EXPECT_FALSE(engine::Preferences::HasKey("WORLD_1_MISSION  "));
  engine::Preferences::Use(nullptr);
}

TEST(Preferences, WritesAreDurableOnlyAfterSave) {
  testsupport::TempDir dir;
  auto file = dir.path() / "prefs.sqlite3";
  auto writer = engine::MakeSqlitePreferences(file);
  ASSERT_NE(writer, nullptr);
  writer->Set("A", Int(1));
  {
    auto reader = engine::MakeSqlitePreferences(file);
    EXPECT_FALSE(reader->Has("A")) << "a Set alone is not committed";
  }
  ASSERT_TRUE(writer->Save());
  // A new reader, so the check doesn't depend on one opened before the commit.
  auto reader = engine::MakeSqlitePreferences(file);
  EXPECT_TRUE(reader->Has("A"));
}

TEST(Preferences, BackendsAgreeOnReadsDeletesAndTypes) {
  testsupport::TempDir dir;
  std::unique_ptr<engine::PreferencesBackend> backends[] = {
      engine::MakeMemoryPreferences(), engine::MakeSqlitePreferences(dir.path() / "p.sqlite3")};
  // Both backends run the same steps, so a difference between memory and SQLite fails here. Use
  // takes ownership, which leaves the array entry empty.
  for (auto& b : backends) {
    engine::Preferences::Use(std::move(b));
    engine::Preferences::SetString("S", "text");
    engine::Preferences::SetInt("I", 5);
    engine::Preferences::SetString("", "empty key");
    EXPECT_EQ(engine::Preferences::GetInt("S", 9), 9) << "a read of the wrong type answers the default";
    EXPECT_EQ(engine::Preferences::GetFloat("I", 1.5f), 1.5f);
    EXPECT_EQ(engine::Preferences::GetString("I", "d"), "d");
    EXPECT_EQ(engine::Preferences::GetString(""), "empty key");
    engine::Preferences::SetInt("S", 3);
    EXPECT_EQ(engine::Preferences::GetInt("S"), 3) << "a Set replaces the type";
    engine::Preferences::DeleteKey("S");
    EXPECT_FALSE(engine::Preferences::HasKey("S"));
    EXPECT_TRUE(engine::Preferences::HasKey("I"));
    engine::Preferences::DeleteAll();
    EXPECT_FALSE(engine::Preferences::HasKey("I"));
    EXPECT_TRUE(engine::Preferences::Save());
  }
  engine::Preferences::Use(nullptr);
}

TEST(Preferences, UnopenableFileGivesNoStore) {
  testsupport::LogCapture capture;
  // SQLite creates a missing file but not its missing folders, so the open fails. The capture has
  // to exist before this call to see the message.
  EXPECT_EQ(engine::MakeSqlitePreferences("/nonexistent-folder/x/prefs.sqlite3"), nullptr);
  EXPECT_TRUE(capture.Contains("preferences store"));
}
