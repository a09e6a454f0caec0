/*
 * Tests two list view models over the local database: one lists subjects and opens a subject's
 * page, the other lists subject filters. Both order numeric names by value before other names, and
 * the second must refill its list in place when it reloads. Tests store rows first, since the
 * models read them when they are built.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"
#include "server/records/DataRecord43.h"
#include "server/records/TextMappedRecord.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/MainLoopPump.h"
#include "tests/viewmodels/LocalListFixture.h"
#include "viewmodels/StoreBackedViewModel.h"
#include "viewmodels/StoreCommandViewModel.h"

namespace velkaro::test {
namespace {

using SubjectListViewModelsTest = LocalListFixture;

TEST_F(SubjectListViewModelsTest, SubjectsComeMappedFirstThenNumbersByValueThenNames) {
  int64_t id = 1;
  // The ids follow this deliberately mixed order, so sorting by id cannot pass. As plain text "10"
  // would precede "9", and by bytes "Äpfel" would come after "Zucker"; the expected list needs
  // number values and language rules.
  for (const char* key : {"10", "b", "Zucker", "assigned", "Äpfel", "9"}) {
    Database().InsertOrReplace(TextMappedRecord{.Number64 = id++, .Key = key});
  }
  const StoreBackedViewModel model;
  std::vector<std::optional<std::string>> keys;
  for (const auto& subject : model.Items()) keys.push_back(subject->Key);
  EXPECT_EQ(keys, (std::vector<std::optional<std::string>>{"assigned", "9", "10", "Äpfel", "b",
                                                           "Zucker"}));
}

TEST_F(SubjectListViewModelsTest, ASubjectOpensItsPageOnlyUnderTheRootFlyoutPage) {
  Database().InsertOrReplace(TextMappedRecord{.Number64 = 1, .Key = "7"});
  const StoreBackedViewModel model;
  const auto subject = model.Items().At(0);
  struct Case {
    const char* Name;
    bool RootShown;
    bool WithSubject;
    bool Opened;
  };
  // Each failing case lacks just one of the two conditions, a shown root flyout page and a
  // subject, so each is tested alone.
  const Case cases[] = {{"root flyout page", true, true, true},
                        {"another main page", false, true, false},
                        {"no subject", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // New pages for each case start the count of opened pages at zero.
    auto pages = std::make_shared<testing::FakeAppPages>();
    pages->RootShown = c.RootShown;
    platform::locator::Locator::Current().RegisterConstant<IAppPages>(pages);
    // The callback owns a share of the flag, so it stays valid however late the command completes.
    auto done = std::make_shared<std::atomic<bool>>(false);
    model.OpenItemCommand()->Execute(c.WithSubject ? subject : nullptr).Start().OnCompleted([done] {
      *done = true;
    });
    testing::RunMainLoopUntil([&] { return done->load(); });
    ASSERT_EQ(pages->SubjectPages.size(), c.Opened ? 1u : 0u);
    if (c.Opened) {
      EXPECT_EQ(pages->SubjectPages.front(), subject);
      // The page that was there and the subject's page on top of it.
      EXPECT_EQ(pages->Detail().Stack().size(), 2u);
    }
  }
}

TEST_F(SubjectListViewModelsTest, FiltersGoByNameWithNumbersByValueAndReloadInPlace) {
  // Built over an empty table, it must give an empty list rather than fail.
  const StoreCommandViewModel empty;
  EXPECT_EQ(empty.SubjectFilters().Count(), 0u);
  int64_t id = 1;
  for (const char* name : {"10", "Zucker", "a", "Äpfel", "2"}) {
    Database().InsertOrReplace(DataRecord43{.Number64 = id++, .Ref1 = name});
  }
  const StoreCommandViewModel model;
  const auto names = [&] {
    std::vector<std::optional<std::string>> result;
    for (const auto& filter : model.SubjectFilters().Items()) result.push_back(filter->Ref1);
    return result;
  };
  EXPECT_EQ(names(), (std::vector<std::optional<std::string>>{"2", "10", "a", "Äpfel", "Zucker"}));
  const auto* list = &model.SubjectFilters();
  // "3" has to land between "2" and "10", which neither appending nor text order would give.
  Database().InsertOrReplace(DataRecord43{.Number64 = 9, .Ref1 = "3"});
  model.LoadCommand()->Execute().Launch();
  platform::async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(names(),
            (std::vector<std::optional<std::string>>{"2", "3", "10", "a", "Äpfel", "Zucker"}));
  // The same list object must survive the reload, so that whoever holds it sees the new rows.
  EXPECT_EQ(list, &model.SubjectFilters());
}

}  // namespace
}  // namespace velkaro::test
