/*
 * Drives the keypad view through a real page: taps go in through the harness, and the results are
 * read back from the keypad's text, its change events and a screenshot. The fixture subscribes to
 * the change event and collects the text after each change in a list, which the tests clear
 * whenever the set-up itself has written to the keypad. The last test stands apart without the
 * fixture, because it needs an application whose resources lack the key styles.
 */
#include "pages/views/ButtonGridView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/views/LayoutValues.h"
#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "server/records/MainEntityRecord.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::render::testing::Near;

class ButtonGridViewTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // The text is read from the keypad and not from the event's arguments, so each entry also
    // proves that the new text is already in place when the event fires.
    changes = keypad->TextChanged().Subscribe([this](const KeypadTextChangedArgs& args) {
      EXPECT_EQ(args.Sender, keypad.get());
      seen.push_back(keypad->Text());
    });
    auto page = std::make_shared<ui::ContentPage>();
    page->SetContent(keypad);
    Show(page);
  }

  void Press(std::string_view text) { ASSERT_TRUE(harness.Tap(*harness.FindByText(text))) << text; }
  // The image keys have no text: they are pressed where they are, in row 3.
  void PressAt(int column) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*keypad);
    // Aims at the middle of a cell in a grid of 5 columns and 4 rows. On a keypad 390 wide, column
    // 4 is tapped at 390 * 4.5 / 5 = 351 from its left edge, and row 3 at 3.5 / 4 of its height.
    ASSERT_TRUE(harness.TapAt(
        {bounds.X + bounds.Width * (column + 0.5) / 5, bounds.Y + bounds.Height * 3.5 / 4}));
  }
  void Delete() { PressAt(4); }
  void Hide() { PressAt(3); }

  std::shared_ptr<ButtonGridView> keypad = std::make_shared<ButtonGridView>();
  std::vector<std::string> seen;
  // Declared last and therefore destroyed first, before the list and the keypad that the
  // subscribed lambda uses.
  platform::core::Connection changes;
};

TEST_F(ButtonGridViewTest, KeysAppendTheirTextAndEveryChangeIsAnnounced) {
  EXPECT_EQ(keypad->Text(), "");
  Press("1");
  Press("2");
  Press("3");
  EXPECT_EQ(keypad->Text(), "123");
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "123"}));

  seen.clear();
  for (const std::string_view key :
       {ButtonGridView::DashKey, ButtonGridView::SlashKey, ButtonGridView::DotKey,
        ButtonGridView::AmpersandKey, MainEntityRecord::CategoryA, MainEntityRecord::MarkedVariant,
        std::string_view("0")}) {
    Press(key);
  }
  // The seven keys add one character each to the 123 typed before, in the order of the loop.
  EXPECT_EQ(keypad->Text(), "123-/.&AX0");
  EXPECT_EQ(seen.size(), 7u);
}

TEST_F(ButtonGridViewTest, DeleteRemovesTheLastCharacterAndNothingFromAnEmptyText) {
  // The last two cases end in a UTF-8 sequence of two and of three bytes. Delete has to take the
  // whole sequence, since removing a single byte would leave a broken character behind.
  const struct {
    std::string before;
    std::string after;
  } cases[] = {{"123", "12"}, {"1", ""}, {"12\xc3\xa9", "12"}, {"\xe2\x82\xac", ""}};
  for (const auto& c : cases) {
    keypad->SetText(c.before);
    // SetText announces a change too, so the list is emptied to leave only what Delete raises.
    seen.clear();
    Delete();
    EXPECT_EQ(keypad->Text(), c.after) << c.before;
    EXPECT_EQ(seen, std::vector<std::string>{c.after}) << c.before;
  }
  seen.clear();
  Delete();
  EXPECT_EQ(keypad->Text(), "");
  EXPECT_TRUE(seen.empty()) << "nothing to delete raises nothing";
}

TEST_F(ButtonGridViewTest, WritingTheSameTextAnnouncesItAgain) {
  keypad->SetText("42");
  keypad->SetText("42");
  // Two entries show that a write is not compared with the current text before it is announced.
  EXPECT_EQ(seen, (std::vector<std::string>{"42", "42"}));
}

TEST_F(ButtonGridViewTest, HidingKeepsTheTextAndShowingContinuesIt) {
  Press("7");
  Hide();
  Settle();
  EXPECT_FALSE(keypad->IsVisible());
  EXPECT_EQ(keypad->Text(), "7");
  // The one entry comes from pressing 7; hiding is no text change and adds none.
  EXPECT_EQ(seen.size(), 1u);

  keypad->SetIsVisible(true);
  Settle();
  Press("8");
  EXPECT_EQ(keypad->Text(), "78");
}

TEST_F(ButtonGridViewTest, DrawsEachKeyInItsCellWithItsStyle) {
  const auto image = Screenshot();
  const ui::Rect grid = ui::Harness::WindowBounds(*keypad);
  // Cell sizes come from the keypad's laid-out bounds, so the expected centres follow the window's
  // size.
  const double cellWidth = grid.Width / 5;
  const double cellHeight = grid.Height / 4;
  const struct {
    std::string_view text;
    int row;
    int column;
    bool side;
  } keys[] = {{"1", 0, 0, false},
              {"3", 0, 2, false},
              {ButtonGridView::SlashKey, 0, 4, true},
              {"5", 1, 1, false},
              {MainEntityRecord::CategoryA, 1, 4, true},
              {ButtonGridView::AmpersandKey, 2, 3, true},
              {MainEntityRecord::MarkedVariant, 2, 4, true},
              {"0", 3, 1, false}};
  for (const auto& key : keys) {
    SCOPED_TRACE(std::string(key.text));
    const auto button = harness.FindByText(key.text);
    ASSERT_NE(button, nullptr);
    const ui::Point centre = ui::Harness::WindowBounds(*button).Center();
    EXPECT_NEAR(centre.X, grid.X + cellWidth * (key.column + 0.5), 1);
    EXPECT_NEAR(centre.Y, grid.Y + cellHeight * (key.row + 0.5), 1);
    const auto background =
        key.side ? TestApplication::SideKeyBackground : TestApplication::KeyBackground;
    // Ink is judged against the key's own colour; against the white window the filled key alone
    // would count as ink.
    EXPECT_TRUE(HasInk(image, *button, background)) << "the key's text";
    const ui::Rect bounds = ui::Harness::WindowBounds(*button);
    // A point 3 units in from the corner lies clear of the centred text and shows the plain
    // background.
    EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(bounds.X + 3), static_cast<int>(bounds.Y + 3)),
                     background));
  }
  // These are the cells on either side of the 0 key, where the keypad's own background has to show
  // through.
  for (const int column : {0, 2}) {
    const auto empty = image.PixelAt(static_cast<int>(grid.X + cellWidth * (column + 0.5)),
                                     static_cast<int>(grid.Y + cellHeight * 3.5));
    EXPECT_TRUE(Near(empty, LayoutValues::ChartBackground))
        << "cell (3, " << column << ") is empty";
  }
  for (const int column : {3, 4}) {
    const auto imageKey = image.PixelAt(static_cast<int>(grid.X + cellWidth * column + 3),
                                        static_cast<int>(grid.Y + cellHeight * 3 + 3));
    EXPECT_TRUE(Near(imageKey, TestApplication::KeyBackground)) << "image key " << column;
  }
}

// A plain Application has none of the styles that TestApplication adds, so the lookup fails while
// the keypad is being constructed.
TEST(ButtonGridViewStylesTest, AKeyStyleMissingFromTheResourcesIsAnError) {
  ui::Application application;
  EXPECT_THROW(ButtonGridView(), platform::core::KeyNotFoundError);
}

}  // namespace
}  // namespace velkaro::test
