// Whole-file reads and writes in the data folder: a planted link sends nothing elsewhere.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "engine/platform/Files.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using engine::Files::Links;

namespace {

// Opens through links, and a file that can't be opened reads as an empty string, which the failed
// write below relies on.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses lstat, so a link reports its own bits and not its target's. The mask leaves out the file
// type, and a path that isn't there gives 0.
unsigned Mode(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A data folder beside a sibling folder whose file must never change.
struct Folders {
  Folders() {
    fs::create_directories(data);
    fs::create_directories(sibling);
    std::ofstream(sibling / "secret") << "sibling's own";
  }
  // Must stay the first member: data and sibling are built from its path, and members are
  // initialized in the order they are declared.
  testsupport::TempDir dir;
  fs::path data = dir.path() / "data";
  fs::path sibling = dir.path() / "sibling";
};

}  // namespace

TEST(Files, ReadsFollowALinkOnlyWhenAsked) {
  Folders f;
  std::ofstream(f.data / "plain") << "plain text";
  fs::create_symlink(f.sibling / "secret", f.data / "linked");
  fs::create_directory(f.data / "folder");
  struct Case {
    const char* name;
    Links links;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"plain", Links::Refuse, "plain text"}, {"plain", Links::Follow, "plain text"},
      {"linked", Links::Refuse, std::nullopt}, {"linked", Links::Follow, "sibling's own"},
      {"folder", Links::Follow, std::nullopt}, {"missing", Links::Follow, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Files::ReadAll(f.data / c.name, c.links), c.expected)
        << c.name << (c.links == Links::Follow ? " followed" : " not followed");
  }
  EXPECT_EQ(engine::Files::ReadAll(f.data / "linked"), std::nullopt) << "links are refused by default";
}

TEST(Files, AWriteNeverGoesThroughALink) {
  struct Case {
    const char* link;  // The name in the data folder that is a link to the sibling's file
    bool written;      // A link at the file's own name is replaced; one at the temporary name fails
  };
  const Case cases[] = {{"CloudSave", true}, {"CloudSave.tmp", false}};
  for (const Case& c : cases) {
    // Each case gets fresh folders, so the link planted for one isn't there for the next.
    Folders f;
    fs::create_symlink(f.sibling / "secret", f.data / c.link);
    EXPECT_EQ(engine::Files::WriteAtomically(f.data / "CloudSave", "new save"), c.written) << c.link;
    EXPECT_EQ(Content(f.sibling / "secret"), "sibling's own") << c.link;
    // symlink_status looks at the name itself. A link left in place would fail here although its
    // target is a regular file; in the failing case nothing exists under the name at all.
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(f.data / "CloudSave")), c.written) << c.link;
    EXPECT_EQ(Content(f.data / "CloudSave"), c.written ? "new save" : "") << c.link;
  }
}

TEST(Files, FoldersOfOursAreMadePrivateAndLinksRefused) {
  Folders f;
  fs::path made = f.data / "store";
  ASSERT_TRUE(engine::Files::EnsureFolder(made));
  EXPECT_EQ(Mode(made), 0700u);
  EXPECT_TRUE(engine::Files::IsFolder(made));

  fs::path existing = f.data / "shared";
  fs::create_directory(existing);
  // Set explicitly because the umask shapes the mode of a new folder. 0750 differs from the 0700
  // of a folder made by EnsureFolder, so a changed mode would show.
  fs::permissions(existing, fs::perms(0750));
  ASSERT_TRUE(engine::Files::EnsureFolder(existing));
  EXPECT_EQ(Mode(existing), 0750u) << "an existing folder keeps its mode";

  fs::path linked = f.data / "cloud";
  // A known mode other than 0700, so that a chmod going through the link would show in the last
  // check on the sibling.
  fs::permissions(f.sibling, fs::perms(0755));
  fs::create_directory_symlink(f.sibling, linked);
  EXPECT_FALSE(engine::Files::EnsureFolder(linked));
  EXPECT_FALSE(engine::Files::IsFolder(linked));
  EXPECT_EQ(Mode(f.sibling), 0755u);

  std::ofstream(f.data / "file") << "x";
  // A plain file in the way is refused, and so is a path whose parent is missing: EnsureFolder
  // doesn't build the folders above.
  EXPECT_FALSE(engine::Files::EnsureFolder(f.data / "file"));
  EXPECT_FALSE(engine::Files::EnsureFolder(f.data / "missing" / "deeper"));
}
