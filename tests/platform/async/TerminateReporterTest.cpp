/*
 * Checks, in a child process that dies, that an exception being handled when std::terminate is
 * called reaches the UnhandledError subscribers before the process ends.
 */
#include "platform/async/TerminateReporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/async/UnhandledError.h"

namespace platform::async {
namespace {

[[noreturn]] void TerminateWhileHandling() {
  InstallTerminateReporter();
  InstallTerminateReporter();
  const auto reporter = UnhandledError().Subscribe([](const UnhandledErrorArgs& args) {
    std::fprintf(stderr, "reported by %s: %s\n", args.Sender.c_str(),
                 core::MessageOf(args.Error).c_str());
  });
  try {
    throw std::runtime_error("last words");
  } catch (...) {
    // Called inside the catch block, so that the exception is still the current one when the
    // terminate handler looks for it.
    std::terminate();
  }
}

TEST(TerminateReporterDeathTest, ReportsTheFailureBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TerminateWhileHandling(), "reported by terminate: last words");
}

}  // namespace
}  // namespace platform::async
