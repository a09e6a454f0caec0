/*
 * Writes three records through a LogManager into a log file and reads the file back, to check the
 * line for a plain message, for an error and for an error with a cause.
 */
#include "platform/locator/SpdlogSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/locator/LogManager.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::locator {
namespace {

TEST(SpdlogSinkTest, FileGetsOneLinePerRecordWithNameLevelAndError) {
  const ios::tests::TempFolder folder;
  const auto path = folder.Path() / "logs" / "app.log";
  {
    // The test does not create the "logs" folder, so the sink has to. Manager and logger are
    // released at the end of this block, before the file is opened for reading.
    const auto manager = LogManager::Create(SpdlogSink::File(path));
    const auto logger = manager->GetLogger("SyncCoordinator");
    logger->Info("started");
    logger->Warn(std::runtime_error("timed out"), "retrying");
    logger->Error(core::Error("Signing in failed.",
                              std::make_exception_ptr(core::FormatError("not a token"))),
                  "no sign-in");
  }
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);

  ASSERT_EQ(lines.size(), 3u);
  // Searched and not compared whole, which leaves open what stands before the level.
  EXPECT_NE(lines[0].find("info [SyncCoordinator] started"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("warning [SyncCoordinator] retrying | std::runtime_error: timed out"),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find("no sign-in | platform::core::Error: Signing in failed. > "
                          "platform::core::FormatError: not a token"),
            std::string::npos)
      << lines[2];
}

}  // namespace
}  // namespace platform::locator
