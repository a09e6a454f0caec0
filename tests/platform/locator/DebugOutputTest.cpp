/*
 * Checks that a debug line reaches the writer that is set and leaves no record in the log
 * manager's sink. Both are shared by the whole process, so they are reset before the results are
 * checked.
 */
#include "platform/locator/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"

namespace platform::locator {
namespace {

TEST(DebugOutputTest, LinesGoToTheWriterNotToTheLoggers) {
  const auto sink = std::make_shared<CapturingSink>();
  const auto previous = LogManager::Instance()->Sink();
  LogManager::Instance()->SetSink(sink);
  std::vector<std::string> lines;
  DebugOutput::SetWriter([&lines](std::string_view line) { lines.emplace_back(line); });

  DebugOutput::WriteLine("12/18/2026 09:00:00 3 ready");
  // The writer refers to the local lines, so it must be removed before they go.
  DebugOutput::SetWriter(nullptr);
  DebugOutput::WriteLine("to standard error");
  LogManager::Instance()->SetSink(previous);

  EXPECT_EQ(lines, std::vector<std::string>{"12/18/2026 09:00:00 3 ready"});
  EXPECT_TRUE(sink->Records().empty());
}

}  // namespace
}  // namespace platform::locator
