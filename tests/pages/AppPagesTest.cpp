/*
 * Checks that the page factory makes pages of the expected kinds, carrying the objects they were
 * given, and that it finds the root page's detail navigation. The pages take their services from
 * the global locator, so a test registers fakes there before it asks for a page. Tests whose pages
 * read stored data open the temporary database first.
 */
#include "pages/AppPages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/LoadingPage.h"
#include "pages/LoginPage.h"
#include "pages/RootFlyoutPage.h"
#include "pages/TableFormPage.h"
#include "pages/TenTabPage.h"
#include "pages/TwoTabPage.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "server/ICurrentContextService.h"
#include "server/IShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "tests/support/LocalTables.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/CurrentContextPageFactory.h"

namespace velkaro::test {
namespace {

class AppPagesTest : public PageFixture {
 protected:
  // The base set-up runs first, and the registrations come before a test body makes its first
  // page.
  void SetUp() override {
    PageFixture::SetUp();
    auto& locator = platform::locator::Locator::Current();
    locator.RegisterConstant<IShellStateService>(std::make_shared<testing::FakeShellState>());
    locator.RegisterConstant<IApiEnvironmentService>(
        std::make_shared<testing::FakeApiEnvironment>(std::nullopt));
  }

  AppPages pages;
};

TEST_F(AppPagesTest, MakesEachPageOfItsKind) {
  const auto signIn = pages.CreateSignInPage();
  ASSERT_NE(std::dynamic_pointer_cast<LoginPage>(signIn), nullptr);
  EXPECT_TRUE(pages.IsSignInPage(*signIn));
  // A plain page shows that the check tells pages apart and does not just answer yes.
  EXPECT_FALSE(pages.IsSignInPage(platform::ui::ContentPage()));
  EXPECT_NE(std::dynamic_pointer_cast<LoadingPage>(pages.MakeLoadingPage()), nullptr);
  auto subject = std::make_shared<TextMappedRecord>();
  const auto subjectPage = pages.MakeSubjectPage(subject);
  ASSERT_NE(std::dynamic_pointer_cast<TwoTabPage>(subjectPage), nullptr);
  // Compares pointers, so the page must hold the very record it was given and not a copy.
  EXPECT_EQ(std::dynamic_pointer_cast<TwoTabPage>(subjectPage)->Entity, subject);
  auto record = std::make_shared<MainEntityRecord>();
  const auto tabs =
      std::dynamic_pointer_cast<TenTabPage>(pages.MakeTenTabPage(nullptr, {record}, record, 1));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->ViewModel->Current(), record);
  EXPECT_EQ(tabs->CurrentPage(), tabs->Tab1);

  EXPECT_NE(std::dynamic_pointer_cast<TableFormPage>(pages.CreateTableFormPage()), nullptr);
}

TEST_F(AppPagesTest, FindsTheDetailNavigationOfTheRootPageWhileItIsTheMainPage) {
  testing::TemporaryLocalDatabase::EnsureOpen();
  // The database may hold rows from earlier tests, so the tables are emptied before the root page
  // is made.
  testing::LocalTables::Empty(LocalDatabase::Connection());
  auto& locator = platform::locator::Locator::Current();
  locator.RegisterConstant<ISyncCoordinator>(std::make_shared<testing::FakeSyncCoordinator>());
  locator.RegisterConstant<IBackgroundSyncService>(std::make_shared<testing::FakeBackgroundSync>());
  const auto root = RootFlyoutPage::Create(std::make_shared<testing::FakeCurrentContext>(
      RightsSet{.RightNames = std::vector<std::string>{"HeatAlerts"}}));

  // The root page exists at this point but has not been shown, so having been created is not
  // enough to be found.
  EXPECT_EQ(pages.RootDetailNavigation(), nullptr) << "while it is not the main page";
  Show(root);
  // Compares addresses: the result must be the stack inside this root page, not an equal one
  // elsewhere.
  EXPECT_EQ(pages.RootDetailNavigation(), &root->DetailNavigation().StackNavigation());
  // The local root still owns its page, so the null that follows comes from the change of main
  // page and not from the page being destroyed.
  Show(std::make_shared<platform::ui::ContentPage>());
  EXPECT_EQ(pages.RootDetailNavigation(), nullptr);
}

TEST_F(AppPagesTest, TheTableFormPageSourceMakesTableFormPagesOverTheCurrentContext) {
  testing::TemporaryLocalDatabase::EnsureOpen();
  auto& locator = platform::locator::Locator::Current();
  locator.RegisterConstant<IAppPages>(std::make_shared<AppPages>());
  locator.RegisterConstant<ICurrentContextService>(std::make_shared<testing::FakeCurrentContext>(
      RightsSet{.RightNames = std::vector<std::string>{"ParameterSettings"}}));
  // CreatePage gets no arguments, so the page maker and the context registered above must be in
  // place before the call.
  const auto made = CurrentContextPageFactory::Instance().CreatePage();
  // Result is read without running the event loop, so the task has to be complete on return.
  ASSERT_TRUE(made.IsCompleted());
  const auto page = std::dynamic_pointer_cast<TableFormPage>(made.Result());
  ASSERT_NE(page, nullptr);
  // The number of sections stands for the rights: the fake context grants "ParameterSettings", and
  // two sections are expected with it.
  EXPECT_EQ(page->ViewModel->Sections().size(), 2u) << "the context's parameter right holds";
}

}  // namespace
}  // namespace velkaro::test
