/*
 * Checks how an error caught by a page is reported: it is logged, sent to telemetry with its
 * origin and, if a page is given, shown as an alert. The fixture collects the telemetry records in
 * memory. The single test reports the same error without a page and then with one, and compares
 * the task, the dialog and the records.
 */
#include "pages/PageErrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/core/Error.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "platform/telemetry/Telemetry.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet3.h"
#include "tests/pages/support/PageFixture.h"

namespace velkaro::test {
namespace {

namespace telemetry = platform::telemetry;

class PageErrorsTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    telemetry::Telemetry::Instance().Start("", telemetry::TelemetryKinds::Crashes);
    telemetry::Telemetry::Instance().AddSink(recorder);
    Show(page);
  }
  void TearDown() override {
    telemetry::Telemetry::Instance().Reset();
    PageFixture::TearDown();
  }

  // Starts a report of a fixed error. Without the alert a null page is passed, and that alone
  // decides whether a dialog appears.
  platform::async::Task<> Run(bool alert) {
    return PageErrors::Report(
        std::make_exception_ptr(platform::core::InvalidOperationError("lost")), "SomePage.Save",
        alert ? page : nullptr);
  }

  std::shared_ptr<telemetry::MemoryRecorder> recorder =
      std::make_shared<telemetry::MemoryRecorder>();
  std::shared_ptr<platform::ui::ContentPage> page = std::make_shared<platform::ui::ContentPage>();
};

TEST_F(PageErrorsTest, LogsAndReportsWithTheOriginAndAlertsOnlyWhenGivenAPage) {
  for (const bool alert : {false, true}) {
    SCOPED_TRACE(alert ? "with a page" : "without a page");
    // Drops the records of the round before, so that exactly one error is expected in each round.
    recorder->Clear();
    const auto task = Run(alert);
    Settle();
    EXPECT_EQ(task.IsCompleted(), !alert) << "an alert holds the report until it is closed";
    if (alert) {
      const auto dialog = platform::ui::PageDialogQueue::Instance().Front();
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Title(), Text(TextResourceSet3::ErrorTitleText()));
      EXPECT_EQ(dialog->Message(), Text(TextResourceSet3::ErrorMessageText()));
      ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet3::AlertCloseText())));
      Settle();
    }
    // No dialog may be left: none was opened without a page, and the one with a page has been
    // answered.
    EXPECT_FALSE(harness.DismissDialog());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // Flushed first, so that the record has reached the recorder before it is read.
    telemetry::Telemetry::Instance().Flush();
    std::vector<telemetry::TelemetryRecord> records;
    for (const auto& record : recorder->Records()) {
      // Records of other types may arrive as well, so only errors are counted.
      if (record.Type == telemetry::TelemetryRecordType::Error) records.push_back(record);
    }
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Properties,
              (telemetry::TelemetryProperties{{PageErrors::OriginProperty, "SomePage.Save"}}));
    ASSERT_FALSE(records[0].Errors.empty());
    EXPECT_EQ(records[0].Errors[0].Message, "lost");
  }
  // One log line for each of the two rounds: the alert adds none.
  EXPECT_EQ(ErrorLines(), 2u);
}

}  // namespace
}  // namespace velkaro::test
