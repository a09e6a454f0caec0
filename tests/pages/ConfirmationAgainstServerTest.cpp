/*
 * Follows a confirmation from the tap on its button through the real client to the development
 * server, and on to the local database and the page stack. Each test prepares a view model, lets
 * Confirm push its page and tap the button, then reads the dialog, the server's request log and
 * the stack left after the dialog is answered. Database, locator and main loop are reached through
 * static accessors and outlast a single test, so SetUp empties the tables and TearDown drains the
 * loop and resets the locator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/FormattedTextPage.h"
#include "pages/FormattedTextPageB.h"
#include "pages/RootFlyoutPage.h"
#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "server/records/MainEntityRecord.h"
#include "tests/pages/support/PageScreen.h"
#include "tests/support/DevServerFixture.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeSyncCoordinator.h"
#include "tests/support/LocalTables.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;
using PagePtr = std::shared_ptr<ui::Page>;

// The confirmation pages on the real root page, submitting through the app's real client to the
// development server in this process.
class ConfirmationAgainstServerTest : public testing::DevServerFixture, public PageScreen {
 protected:
  devserver::DevServerOptions ServerOptions() const override {
    devserver::DevServerOptions options = DefaultOptions();
    // Requests reads this log, so the tests depend on it being kept.
    options.KeepRequestLog = true;
    return options;
  }
  void SetUp() override {
    DevServerFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    testing::LocalTables::Empty(LocalDatabase::Connection());
    auto& locator = Locator::Current();
    locator.RegisterConstant<IServerApiClientProvider>(serverProvider);
    locator.RegisterConstant<IShellStateService>(shellState);
    locator.RegisterConstant<ISyncCoordinator>(std::make_shared<testing::FakeSyncCoordinator>());
    locator.RegisterConstant<IBackgroundSyncService>(
        std::make_shared<testing::FakeBackgroundSync>());
    locator.RegisterConstant<IAppPages>(std::make_shared<testing::FakeAppPages>());
    // Created after the tables are emptied and the services registered, so the root page starts on
    // an empty database and finds what it looks up.
    root = RootFlyoutPage::Create(std::make_shared<testing::FakeCurrentContext>());
    Show(root);
    Settle();
  }
  // The pages go first and the loop then runs until idle, so work they still have queued finds its
  // services registered. The locator is reset after that, and the base fixture comes down last.
  void TearDown() override {
    root.reset();
    application.SetMainPage(nullptr);
    platform::async::MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    DevServerFixture::TearDown();
  }

  static void StoreEntity(int32_t number) {
    MainEntityRecord entity;
    entity.Number1 = number;
    // A value unlike any key under test, so that the stored row visibly changes when a new key is
    // written.
    entity.Ref4 = "old key";
    LocalDatabase::Connection().InsertOrReplace(entity);
  }
  // Pushes the pages the flow keeps and pushed below, then the page, and confirms.
  void Confirm(const std::shared_ptr<FormattedTextPageBase>& page, std::size_t below) {
    for (std::size_t i = 0; i < below; ++i) {
      (void)root->DetailNavigation().StackNavigation().Push(std::make_shared<ui::ContentPage>(),
                                                            false);
    }
    (void)root->DetailNavigation().StackNavigation().Push(page, false);
    Settle();
    ASSERT_TRUE(harness.Tap(*page->ConfirmButton));
    // Returns with a dialog waiting, be it of success or of failure; the tests read Front()
    // straight afterwards.
    RunUntil([] { return ui::PageDialogQueue::Instance().Front() != nullptr; });
  }
  // Picks by operation, so a count of one is not disturbed by other requests in the log. The
  // result keeps the log's order.
  std::vector<devserver::RequestLogEntry> Requests(const std::string& operation) const {
    std::vector<devserver::RequestLogEntry> found;
    for (const auto& entry : server->RequestLog()) {
      if (entry.Operation == operation) found.push_back(entry);
    }
    return found;
  }

  std::shared_ptr<RootFlyoutPage> root;
  // Filled by the factory a test hands to its page; an entry here shows that the flow went on
  // after the dialog.
  std::vector<PagePtr> fresh;
};

TEST_F(ConfirmationAgainstServerTest, AnAssignedKeyReachesTheServerAsTypedAndTheLocalRow) {
  // Blank, &, /, %, ? and Ä have to be escaped in a query. A bare & would cut the value after "K
  // 7", so an equal value in the log shows that the key survived encoding and decoding.
  const std::string key = "K 7&/%?Ä";
  StoreEntity(3);
  auto model = AssignEventKeyViewModel::Create();
  model->SelectedValue.Set(3);
  model->SetEntityNumber(3);
  model->KeyText.Set(key);
  const auto page = FormattedTextPageB::Create(model, [this](auto list) {
    auto made = std::make_shared<ui::ContentPage>();
    made->SetBindingContext(list);
    fresh.push_back(made);
    return made;
  });
  Confirm(page, 3);

  const auto dialog = ui::PageDialogQueue::Instance().Front();
  EXPECT_EQ(dialog->Title(), Text(TextResourceSet1::SuccessTitleText()));
  const auto requests = Requests("Operation16");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Status, 200);
  EXPECT_EQ(requests[0].Query, (std::vector<std::pair<std::string, std::string>>{{"key", key}}));
  // The local row must follow the server: "old key" from StoreEntity has given way to the typed
  // key.
  EXPECT_EQ(LocalDatabase::Connection().Get<MainEntityRecord>(3).Ref4, key);

  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet3::AlertCloseText())));
  RunUntil([this] { return !fresh.empty(); });
  Settle();
  // Confirm pushed four pages, three plain ones and the confirmation, so a stack of three shows
  // that success removed pages and did not merely add the fresh one.
  EXPECT_EQ(root->DetailNavigation().StackNavigation().NavigationStack().size(), 3u);
}

TEST_F(ConfirmationAgainstServerTest, AnEntityTheServerDoesNotKnowShowsItsMessageAndStays) {
  auto model = RemoveEventKeyViewModel::Create();
  model->SetEntityNumber(999);
  // The factory gives no page, since a refused request should end at its dialog before a next page
  // is needed.
  const auto page = FormattedTextPage::Create(model, [] { return PagePtr(); });
  Confirm(page, 1);

  const auto dialog = ui::PageDialogQueue::Instance().Front();
  EXPECT_EQ(dialog->Title(), Text(TextResourceSet3::ErrorTitleText()));
  EXPECT_EQ(dialog->Message(), "There is no such entity.");
  EXPECT_EQ(Requests("Operation13").at(0).Status, 404);
  ASSERT_TRUE(harness.AnswerDialog(Text(TextResourceSet3::AlertCloseText())));
  Settle();
  EXPECT_EQ(root->DetailNavigation().StackNavigation().NavigationStack().back(), page);
}

}  // namespace
}  // namespace velkaro::test
