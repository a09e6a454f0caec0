/*
 * Checks the root page that joins a menu with a dashboard under its own detail navigation: what it
 * shows first, whose rights it takes and when the pages above the dashboard are disposed. ShowRoot
 * makes and shows a root over a fresh context, PushThree brings its stack to four pages, and
 * CountingPage records the disposals. Popped pages are disposed once, and disposing the root takes
 * in the modal page and those still pushed, whereas replacing the root as main page disposes none.
 */
#include "pages/RootFlyoutPage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/IDisposable.h"
#include "server/IShellStateService.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeShellState.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

// Keeps a count and not a flag, so that a page disposed twice shows as 2 and fails the check for
// 1.
class CountingPage final : public ui::ContentPage, public ui::IDisposable {
 public:
  explicit CountingPage(std::string title) { SetTitle(std::move(title)); }
  void Dispose() override { ++Disposals; }
  int Disposals = 0;
};

class RootFlyoutPageTest : public EntityListFixture {
 protected:
  // The shell state is registered here because it must be in the locator before a test makes a
  // root page, whose menu needs it.
  void SetUp() override {
    EntityListFixture::SetUp();
    platform::locator::Locator::Current().RegisterConstant<IShellStateService>(
        std::make_shared<testing::FakeShellState>());
  }

  // Replaces the context member as well, so a later SetContextAsync in the test goes to the
  // context of the newest root.
  std::shared_ptr<RootFlyoutPage> ShowRoot(std::vector<std::string> rights) {
    context =
        std::make_shared<testing::FakeCurrentContext>(RightsSet{.RightNames = std::move(rights)});
    auto root = RootFlyoutPage::Create(context);
    Show(root);
    Settle();
    return root;
  }
  // Pushes pages A, B and C above the dashboard; B is not disposable.
  std::vector<std::shared_ptr<ui::Page>> PushThree(RootFlyoutPage& root) {
    // The middle page is a plain ContentPage, which has no Dispose to count. With the dashboard at
    // the bottom, the stack ends up four deep.
    std::vector<std::shared_ptr<ui::Page>> pushed = {std::make_shared<CountingPage>("A"),
                                                     std::make_shared<ui::ContentPage>(),
                                                     std::make_shared<CountingPage>("C")};
    // Each push settles before the next one starts, so the pages stand in the order of the vector.
    for (const auto& page : pushed) {
      (void)root.DetailNavigation().StackNavigation().Push(page, false);
      Settle();
    }
    return pushed;
  }
  // A page that does not count gives 0, the same as one that was never disposed.
  static int Disposals(const std::shared_ptr<ui::Page>& page) {
    const auto counting = std::dynamic_pointer_cast<CountingPage>(page);
    return counting ? counting->Disposals : 0;
  }

  std::shared_ptr<testing::FakeCurrentContext> context;
};

TEST_F(RootFlyoutPageTest, ShowsTheDashboardAloneWithTheRightsCurrentAtConstruction) {
  const auto root = ShowRoot({"HeatAlerts"});
  const auto stack = root->DetailNavigation().StackNavigation().NavigationStack();
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.front(), root->Dashboard());
  EXPECT_TRUE(root->Dashboard()->Rights().HasRight(RightId::HeatAlerts));
  // The two names are close but stand for separate rights, and only the one granted may be held.
  EXPECT_FALSE(root->Dashboard()->Rights().HasRight(RightId::HealthAlerts));
  EXPECT_EQ(root->Flyout(), root->Menu());
  EXPECT_FALSE(root->IsGestureEnabled());
  EXPECT_TRUE(root->HasMenuButton()) << "the only way to the menu";
  EXPECT_FALSE(root->IsPresented());
  EXPECT_TRUE(HasInk(Screenshot(), *root->Dashboard()));

  (void)context->SetContextAsync(RightsSet{});
  Settle();
  EXPECT_TRUE(root->Dashboard()->Rights().HasRight(RightId::HeatAlerts)) << "kept for its life";
}

TEST_F(RootFlyoutPageTest, ShowsTheMenuWhenPresented) {
  const auto root = ShowRoot({});
  root->SetIsPresented(true);
  Settle();
  const auto image = Screenshot();
  // The titles are taken from the menu's own entries, so the check is that they are drawn, not how
  // they are worded.
  for (const auto& entry : root->Menu()->Entries->Items()) {
    EXPECT_TRUE(ShowsText(image, entry->Title)) << entry->Title;
  }
}

TEST_F(RootFlyoutPageTest, WithoutAContextTheDashboardHoldsNoRights) {
  // The root is never shown here, so having no rights has to hold from construction on.
  auto root = RootFlyoutPage::Create(std::make_shared<testing::FakeCurrentContext>());
  EXPECT_FALSE(root->Dashboard()->Rights().HasRight(RightId::HeatAlerts));
  EXPECT_FALSE(root->Menu()->Rights().HasRight(RightId::RecordList));
}

TEST_F(RootFlyoutPageTest, PopPagesRemovesTheTopmostPagesAndDisposesThem) {
  // Each case starts from four pages. A count of 2 leaves the dashboard and A, 3 leaves the
  // dashboard alone, and 7 is more than there is to pop and stops at the dashboard too.
  const struct {
    std::size_t Count;
    std::size_t Left;
  } cases[] = {{0, 4}, {2, 2}, {3, 1}, {7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    const auto root = ShowRoot({});
    const auto pushed = PushThree(*root);
    root->PopPages(c.Count);
    Settle();
    const auto stack = root->DetailNavigation().StackNavigation().NavigationStack();
    ASSERT_EQ(stack.size(), c.Left);
    EXPECT_EQ(stack.front(), root->Dashboard());
    for (std::size_t i = 0; i < pushed.size(); ++i) {
      // The page pushed[i] stands at stack position i + 1, above the dashboard at 0, so it is gone
      // once that position reaches Left. With Left 2, A at position 1 stays while the pages at 2
      // and 3 go; index 1 is left out because the middle page counts nothing.
      const bool removed = i + 1 >= c.Left;
      EXPECT_EQ(Disposals(pushed[i]), removed && i != 1 ? 1 : 0) << i;
    }
  }
}

TEST_F(RootFlyoutPageTest, PoppedPagesAreDisposedOnceAndDisposeRunsOnce) {
  const auto root = ShowRoot({});
  const auto pushed = PushThree(*root);
  (void)root->DetailNavigation().StackNavigation().Pop();
  Settle();
  // A pop made on the navigation itself, without PopPages, disposes the page as well.
  EXPECT_EQ(Disposals(pushed[2]), 1);
  EXPECT_EQ(Disposals(pushed[0]), 0);

  const auto modal = std::make_shared<CountingPage>("M");
  ShowModal(modal);
  // Called twice on purpose: the second call must add nothing. C was disposed by the pop above and
  // has to stay at 1 through both calls.
  root->Dispose();
  root->Dispose();
  EXPECT_EQ(Disposals(modal), 1);
  EXPECT_EQ(Disposals(pushed[0]), 1);
  EXPECT_EQ(Disposals(pushed[2]), 1);
}

TEST_F(RootFlyoutPageTest, AReplacedRootPageIsReleasedUndisposed) {
  auto root = ShowRoot({});
  // This vector keeps the pushed pages alive, so their counts can still be read after the old root
  // is gone.
  const auto pushed = PushThree(*root);
  // Weak pointers watch the old pages without keeping them alive.
  std::weak_ptr<RootFlyoutPage> weakRoot = root;
  std::weak_ptr<FlyoutMenuPage> weakMenu = root->Menu();
  std::weak_ptr<DashboardCarouselPage> weakDashboard = root->Dashboard();
  // The test's own reference has to go first, or the old root could never expire.
  root.reset();
  Show(ShowRoot({}));
  Settle();
  EXPECT_TRUE(weakRoot.expired());
  EXPECT_TRUE(weakMenu.expired());
  EXPECT_TRUE(weakDashboard.expired());
  EXPECT_EQ(Disposals(pushed[0]), 0);

  (void)context->SetContextAsync(RightsSet{});
  // Runs what the context change sets off while the old root, menu and dashboard no longer exist.
  Settle();
}

}  // namespace
}  // namespace velkaro::test
