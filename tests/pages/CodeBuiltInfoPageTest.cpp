/*
 * Shows a CodeBuiltInfoPage modally over a plain page and checks the order, drawing and centring
 * of its content and that its button closes it. The last test runs the close command with the page
 * as main page, where there is nothing modal to close.
 */
#include "pages/CodeBuiltInfoPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackLayout.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "tests/pages/support/PageFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

class CodeBuiltInfoPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    Show(below);
  }

  // Gives the modal page something to uncover: after closing, this must be the page shown last.
  std::shared_ptr<ui::ContentPage> below = std::make_shared<ui::ContentPage>();
  std::shared_ptr<CodeBuiltInfoPage> page = std::make_shared<CodeBuiltInfoPage>();
};

TEST_F(CodeBuiltInfoPageTest, ShowsTheHeadingTheTwoTextsAroundThePictureAndTheButton) {
  ShowModal(page);
  const auto image = Screenshot();

  const auto heading = harness.FindByText(Text(TextResourceSet1::InfoHeadingText()));
  const auto first = harness.FindByText(Text(TextResourceSet1::InfoFirstBodyText()));
  const auto second = harness.FindByText(Text(TextResourceSet1::InfoSecondBodyText()));
  const auto button = harness.FindByText(Text(TextResourceSet3::AlertCloseText()));
  ASSERT_TRUE(heading && first && second && button);
  const auto& stack = dynamic_cast<ui::StackLayout&>(*page->Content());
  ASSERT_EQ(stack.Children().size(), 5u);
  // The picture has no text to be found by, so it is taken by position: index 2 of five children,
  // between the two body texts.
  const auto& picture = *stack.Children()[2];
  EXPECT_NE(dynamic_cast<const ui::Image*>(&picture), nullptr);
  EXPECT_EQ(dynamic_cast<const ui::Label&>(*heading).GetFontAttributes(), ui::FontAttributes::Bold);

  // Starting at -1 lets the heading pass even at the window's upper edge, Y = 0. From then on each
  // element must begin lower than the one before it.
  double top = -1;
  for (const std::shared_ptr<ui::Element>& element : std::vector<std::shared_ptr<ui::Element>>{
           heading, first, stack.Children()[2], second, button}) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*element);
    EXPECT_GT(bounds.Y, top) << "the children stack in order";
    top = bounds.Y;
    EXPECT_TRUE(HasInk(image, *element));
  }
  const ui::Rect content = ui::Harness::WindowBounds(stack);
  EXPECT_NEAR(content.Center().X, Window.Width / 2, 1) << "centred across";
  EXPECT_NEAR(content.Center().Y, Window.Height / 2, 1) << "and down";
}

TEST_F(CodeBuiltInfoPageTest, TheButtonLeavesTheModalStack) {
  ShowModal(page);
  ASSERT_TRUE(harness.Tap(*harness.FindByText(Text(TextResourceSet3::AlertCloseText()))));
  Settle();
  EXPECT_TRUE(application.ModalStack().empty());
  EXPECT_EQ(harness.ShownPages().back(), below);
  EXPECT_EQ(ErrorLines(), 0u);
}

// With no modal page open, the command must neither remove the main page nor log an error.
TEST_F(CodeBuiltInfoPageTest, ClosingItWhereItIsNotModalLeavesThePagesAlone) {
  Show(page);
  page->CloseCommand->Execute(platform::core::Value());
  Settle();
  EXPECT_EQ(application.MainPage(), page);
  EXPECT_EQ(ErrorLines(), 0u);
}

}  // namespace
}  // namespace velkaro::test
