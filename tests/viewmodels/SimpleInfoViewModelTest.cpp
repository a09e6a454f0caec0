/*
 * Checks that constructing the view model reads the stored rows into Records in Number1 order and
 * writes one line of debug output that tells how the read ended. The database connection and the
 * debug writer are shared by the process, so the fixture empties the table before and after a test
 * and collects the written lines itself. A test must store its rows before it builds the view
 * model.
 */
#include "viewmodels/SimpleInfoViewModel.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locator/DebugOutput.h"
#include "server/database/LocalDatabase.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro {
namespace {

using platform::locator::DebugOutput;

class SimpleInfoViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<MainEntityRecord>();
    DebugOutput::SetWriter([this](std::string_view line) {
      // Held here and in Lines(), so a line written on another thread cannot race with a test that
      // reads.
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The writer captures this and must be gone before the fixture is destroyed.
    DebugOutput::SetWriter(nullptr);
    LocalDatabase::Connection().DeleteAll<MainEntityRecord>();
  }

  static void Store(std::vector<int32_t> numbers) {
    for (const int32_t number : numbers) {
      MainEntityRecord record;
      record.Number1 = number;
      record.Ref1 = "entity " + std::to_string(number);
      LocalDatabase::Connection().InsertOrReplace(record);
    }
  }
  static std::vector<int32_t> Numbers(const SimpleInfoViewModel& vm) {
    std::vector<int32_t> numbers;
    for (const auto& record : *vm.Records) numbers.push_back(record->Number1);
    return numbers;
  }
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_F(SimpleInfoViewModelTest, EveryRowInTableOrderThenTheCompletionText) {
  // Stored as 3, 1, 2 and expected as 1, 2, 3, so insertion order cannot pass by chance.
  Store({3, 1, 2});
  const SimpleInfoViewModel vm;
  EXPECT_EQ(Numbers(vm), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(vm.Records->At(0)->Ref1, "entity 1");
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string(SimpleInfoViewModel::RecordsLoadedText)});
}

TEST_F(SimpleInfoViewModelTest, AnEmptyTableWritesTheCompletionTextOnce) {
  const SimpleInfoViewModel vm;
  EXPECT_TRUE(vm.Records->IsEmpty());
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string(SimpleInfoViewModel::RecordsLoadedText)});
}

TEST_F(SimpleInfoViewModelTest, AnUnreadableRowEndsTheReadKeepingTheRowsBeforeIt) {
  Store({1, 2, 3, 4});
  // A date column holding text that is no tick count of any date.
  LocalDatabase::Connection().Execute(
      R"(UPDATE "MainEntityRecord" SET "Date1" = '-1 not a date' WHERE "Number1" = 3)");
  // Row 3 cannot be read, so 1 and 2 stay and the intact row 4 is left out too.
  const SimpleInfoViewModel vm;
  EXPECT_EQ(Numbers(vm), (std::vector<int32_t>{1, 2}));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0], SimpleInfoViewModel::RecordsLoadedText);
}

}  // namespace
}  // namespace velkaro
