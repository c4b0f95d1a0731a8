// The log file: lines that cannot be written are reported once, and the close says so.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "support/Fixtures.h"

namespace {

// Counts failure reports while it is in scope. The handler captures this, so the object must stay
// where it was made.
struct FailureCount {
  FailureCount() {
    engine::Log::SetFileFailureHandler([this](std::string_view why) {
      ++count;
      // Copied, as the view may not outlive the call.
      reason = std::string(why);
    });
  }
  // Removes the handler before the members it writes to are gone.
  ~FailureCount() { engine::Log::SetFileFailureHandler(nullptr); }
  int count = 0;
  std::string reason;
};

}  // namespace

TEST(Log, AFileThatTakesNoLineIsReportedOnceAndTheCloseFails) {
  FailureCount failures;
  // On Linux this device opens normally but fails writes with "no space left", so the fault shows
  // at the first line, not at the open.
  ASSERT_TRUE(engine::Log::OpenFile("/dev/full"));
  EXPECT_FALSE(engine::Log::FileFailed());
  for (int i = 0; i < 3; ++i) engine::Log::Engine("scene active: 0 Boot");
  EXPECT_EQ(failures.count, 1);
  EXPECT_EQ(failures.reason, "No space left on device");
  EXPECT_TRUE(engine::Log::FileFailed());
  // The earlier failure makes the close return false, without a second report.
  EXPECT_FALSE(engine::Log::CloseFile());
  EXPECT_EQ(failures.count, 1);
}

TEST(Log, AGoodFileKeepsEveryLineAndClosesCleanly) {
  FailureCount failures;
  testsupport::TempDir dir;
  auto file = dir.path() / "log.txt";
  ASSERT_TRUE(engine::Log::OpenFile(file.string()));
  engine::Log::Engine("one");
  engine::Log::EngineWarning("two");
  // Closed before reading, so both lines have reached the disk.
  EXPECT_TRUE(engine::Log::CloseFile());
  EXPECT_FALSE(engine::Log::FileFailed());
  EXPECT_EQ(failures.count, 0);
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "one\ntwo\n");

  std::string why;
  // OpenFile does not create the missing folder; it returns the system's error text.
  EXPECT_FALSE(engine::Log::OpenFile((dir.path() / "none" / "log.txt").string(), &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(engine::Log::OpenFile(dir.path().string(), &why));
  EXPECT_EQ(why, "Is a directory");
}
