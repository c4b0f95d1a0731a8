#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Warnings the code under test logs on purpose would only clutter the test output.
  engine::Log::SetEcho(false);
  return RUN_ALL_TESTS();
}
