/*
 * Checks the page shown while something loads: its text and how a message replaces it, the layout
 * of the indicator above the message, and its lifetime. The layout test shows the page in the
 * harness window and measures it there, while the other two work on the page object alone.
 */
#include "pages/LoadingPage.h"

#include <gtest/gtest.h>

#include <memory>

#include "pages/RoleValues.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/WeakNamedProperties.h"
#include "resources/TextResourceSet1.h"
#include "tests/pages/support/PageFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

class LoadingPageTest : public PageFixture {
 protected:
  // Made together with the fixture object, so it exists before SetUp runs, and each test gets a
  // new one.
  std::shared_ptr<LoadingPage> page = LoadingPage::Create();
};

TEST_F(LoadingPageTest, ShowsTheLoadingTextUntilAMessageReplacesIt) {
  const std::string loading = TextResourceSet1::LoadingText().value_or("");
  // Without this check a missing resource would let the comparison below pass with two empty
  // strings.
  ASSERT_FALSE(loading.empty());
  EXPECT_EQ(page->Message(), loading);
  EXPECT_EQ(page->FindByName("MessageLabel"), page->MessageLabel);

  page->SetMessage("Synchronising");
  EXPECT_EQ(page->Message(), "Synchronising");
  EXPECT_EQ(page->MessageLabel->Text(), "Synchronising");
  page->SetMessage("");
  EXPECT_EQ(page->Message(), "");
}

TEST_F(LoadingPageTest, CentresARunningIndicatorAboveTheMessage) {
  page->SetMessage("Please wait");
  Show(page);
  const auto image = Screenshot();

  const auto& stack = dynamic_cast<const ui::StackLayout&>(*page->Content());
  const auto& indicator = dynamic_cast<const ui::ActivityIndicator&>(*stack.Children().front());
  EXPECT_TRUE(indicator.IsRunning());
  EXPECT_EQ(indicator.Color(), RoleValues::Accent);
  EXPECT_TRUE(HasInk(image, indicator));
  EXPECT_TRUE(ShowsText(image, "Please wait"));
  const ui::Rect spinner = ui::Harness::WindowBounds(indicator);
  const ui::Rect message = ui::Harness::WindowBounds(*page->MessageLabel);
  // Equal edges are allowed: the two may touch but not overlap.
  EXPECT_LE(spinner.Bottom(), message.Top());
  EXPECT_NEAR(spinner.Center().X, Window.Width / 2, 1);
  EXPECT_NEAR(message.Center().X, Window.Width / 2, 1);
  // It is the stack as a whole that sits at mid-height, not the indicator or the message.
  EXPECT_NEAR(ui::Harness::WindowBounds(stack).Center().Y, Window.Height / 2, 1);
}

TEST_F(LoadingPageTest, IsItsOwnBindingContextAndIsStillFreed) {
  const auto context = ui::NamedPropertiesOf(page->MessageLabel->BindingContext());
  ASSERT_NE(context, nullptr);
  // The page holds itself weakly: its context is the weak view of the page.
  const auto self = std::dynamic_pointer_cast<ui::WeakNamedProperties>(context);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<LoadingPage>(self->Target()), page);

  const std::weak_ptr<LoadingPage> weak = page;
  // The context and self pointers above are still alive here, so the page can expire only if
  // neither keeps it alive.
  page.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace velkaro::test
