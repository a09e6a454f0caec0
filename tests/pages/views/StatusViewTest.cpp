/*
 * Tests the status tile, which picks one of two statuses from an entity's detail record and shows
 * it as date, title, count, icon, flag and background colour. The selection, the dates present and
 * the user's rights decide what appears, and a large case table crosses these inputs. The tile
 * redraws when it gets an item or on StatusUpdate, not when the selection or command changes, so
 * the tests set those first. Touch handling is tested by sending phases straight to the view, and
 * only the last test renders.
 */
#include "pages/views/StatusView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/support/FakeCurrentContext.h"
#include "util/ValueFormats.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::Color;
using platform::core::DateTime;

// Midday keeps the local date at 4 March in any zone less than 12 hours from UTC.
const DateTime Day = DateTime(2026, 3, 4, 12, 0, 0, 0, platform::core::DateTimeKind::Utc);

std::shared_ptr<MainEntityRecord> StatusEntity(std::shared_ptr<DetailRecord> detail) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Ref8 = std::move(detail);
  return entity;
}

// The two statuses carry different counts, 7 for the first and 4 for the second, so a mixed-up
// source shows in the text. The flags choose which status has a date, and that is what the
// automatic selection goes by.
std::shared_ptr<DetailRecord> Detail(bool firstDated, bool secondDated) {
  auto detail = std::make_shared<DetailRecord>();
  detail->KindA = 2;
  detail->OptionalNumber1 = 7;
  detail->OptionalValue1 = 1.5;
  detail->FlagB = true;
  detail->KindB = DetailKind::Alarm;
  detail->OptionalNumber2 = 4;
  if (firstDated) detail->Optional1 = Day;
  if (secondDated) detail->Optional3 = Day;
  return detail;
}

// Uses the format constant and the local-time conversion, so the expected text follows the zone
// and culture of the machine.
std::string DateOf(const DateTime& date) {
  return platform::core::Format(DetailDateFormat, {platform::core::Value(date.ToLocalTime())});
}

class StatusViewTest : public PageFixture {
 protected:
  void GrantCounts(bool granted) {
    RightsSet rights;
    if (granted) rights.RightNames = std::vector<std::string>{"StatusCounts"};
    // The registration replaces the context in the shared locator. The view exists before this
    // call and is kept for all cases of a test, so it has to look the context up after its
    // construction to see the change.
    platform::locator::Locator::Current().RegisterConstant<ICurrentContextService>(
        std::make_shared<testing::FakeCurrentContext>(rights));
  }
  void ShowTile() {
    // A fixed size makes the tile independent of its content and leaves it smaller than the page.
    view->SetWidthRequest(120);
    view->SetHeightRequest(90);
    view->SetHorizontalOptions(ui::LayoutOptions::Start());
    view->SetVerticalOptions(ui::LayoutOptions::Start());
    page->SetContent(view);
    Show(page);
    Settle();
  }

  std::shared_ptr<StatusView> view = std::make_shared<StatusView>();
  std::shared_ptr<ui::ContentPage> page = std::make_shared<ui::ContentPage>();
};

// One row of the case table: the inputs first, then what the tile must show. Shown is 0 when no
// status is chosen, 2 for the first and 3 for the second. Flag is the expected visibility of the
// flag image.
struct StatusCase {
  const char* Name;
  std::shared_ptr<MainEntityRecord> Item;
  StatusSelection Selection;
  bool Counts;
  std::string Date;
  std::string Title;
  std::string Count;
  std::string_view Icon;
  bool Flag;
  Color Background;
  int Shown;
};

TEST_F(StatusViewTest, ShowsTheSelectedStatusOfTheItem) {
  const auto noCounts = Detail(true, false);
  // Without a number the brackets stay and the count reads "()", not an empty text.
  noCounts->OptionalNumber1.reset();
  const auto extra = Detail(true, false);
  extra->OptionalNumber3 = 2;
  const auto noValue = Detail(true, false);
  noValue->OptionalValue1.reset();
  const Color grey = StatusView::NeutralBackground;
  // The expected colours and labels come from the record itself, so these cases test which status
  // the tile picks and not the record's own mapping.
  const Color first = Detail(true, false)->KindAColor();
  const Color second = Detail(true, true)->KindBColor();
  const std::string alarm = Detail(true, true)->KindBLabel();
  const std::string range = Detail(true, true)->RangeText();
  // The records have KindA 2, which takes the icon at index 1.
  const std::string firstIcon(ImageNames::FirstStatusIcons[1]);
  const StatusCase cases[] = {
      {"no detail", StatusEntity(nullptr), StatusSelection::Auto, false, "", "", "",
       ImageNames::StatusDefault, false, grey, 0},
      {"auto without dates", StatusEntity(Detail(false, false)), StatusSelection::Auto, false, "",
       "", "", ImageNames::StatusDefault, false, grey, 0},
      {"selection out of range", StatusEntity(Detail(true, true)), static_cast<StatusSelection>(7),
       false, "", "", "", ImageNames::StatusDefault, false, grey, 0},
      {"auto prefers the second", StatusEntity(Detail(true, true)), StatusSelection::Auto, false,
       DateOf(Day), alarm, "(4)", ImageNames::SecondStatusAlarm, false, second, 3},
      {"auto falls back to the first", StatusEntity(Detail(true, false)), StatusSelection::Auto,
       false, DateOf(Day), range, "(7)", firstIcon, true, first, 2},
      {"first without its date", StatusEntity(Detail(false, true)), StatusSelection::FirstStatus,
       false, "", range, "(7)", firstIcon, true, first, 2},
      {"second without its date", StatusEntity(Detail(true, false)), StatusSelection::SecondStatus,
       false, "", alarm, "(4)", ImageNames::SecondStatusAlarm, false, second, 3},
      {"absent count", StatusEntity(noCounts), StatusSelection::FirstStatus, false, DateOf(Day),
       range, "()", firstIcon, true, first, 2},
      {"first with the count right", StatusEntity(Detail(true, false)),
       StatusSelection::FirstStatus, true, DateOf(Day), "1.5", "7 counted", firstIcon, true, first,
       2},
      {"extra count with the count right", StatusEntity(extra), StatusSelection::FirstStatus, true,
       DateOf(Day), "1.5", "7 counted +2", firstIcon, true, first, 2},
      {"absent value with the count right", StatusEntity(noValue), StatusSelection::FirstStatus,
       true, DateOf(Day), "", "7 counted", firstIcon, true, first, 2},
      {"second with the count right", StatusEntity(Detail(true, true)),
       StatusSelection::SecondStatus, true, DateOf(Day), alarm, "4 counted",
       ImageNames::SecondStatusAlarm, false, second, 3},
  };
  // All cases run on the same view, so each also proves that nothing is left over from the one
  // before. Rights and selection come before the item, since SetItem is the step that draws.
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GrantCounts(c.Counts);
    view->SetStatusSelection(c.Selection);
    view->SetItem(c.Item);
    EXPECT_EQ(view->DateLabel().Text(), c.Date);
    EXPECT_EQ(view->TitleLabel().Text(), c.Title);
    EXPECT_EQ(view->CountLabel().Text(), c.Count);
    EXPECT_EQ(view->IconName(), c.Icon);
    EXPECT_EQ(view->IconImage().Source().File, c.Icon);
    EXPECT_EQ(view->FlagImage().IsVisible(), c.Flag);
    EXPECT_EQ(view->BackgroundColor(), c.Background);
    EXPECT_EQ(view->ShownStatus(), c.Shown);
  }
}

TEST_F(StatusViewTest, NoContextCountsAsNoRights) {
  // This context is built without a rights set, unlike the one in GrantCounts. The tile must fall
  // back to the bracketed count instead of "7 counted".
  platform::locator::Locator::Current().RegisterConstant<ICurrentContextService>(
      std::make_shared<testing::FakeCurrentContext>());
  view->SetStatusSelection(StatusSelection::FirstStatus);
  view->SetItem(StatusEntity(Detail(true, false)));
  EXPECT_EQ(view->CountLabel().Text(), "(7)");
}

TEST_F(StatusViewTest, NoItemClearsButKeepsTheShownStatus) {
  view->SetItem(StatusEntity(Detail(true, true)));
  ASSERT_EQ(view->ShownStatus(), StatusView::SecondShown);
  view->SetItem(nullptr);
  EXPECT_EQ(view->TitleLabel().Text(), "");
  EXPECT_EQ(view->CountLabel().Text(), "");
  EXPECT_EQ(view->IconName(), "");
  EXPECT_TRUE(view->IconImage().Source().IsEmpty());
  EXPECT_FALSE(view->FlagImage().IsVisible());
  EXPECT_EQ(view->BackgroundColor(), StatusView::NeutralBackground);
  // Everything visible is cleared, but the status number still names the last one drawn, so it
  // does not tell whether the tile holds an item.
  EXPECT_EQ(view->ShownStatus(), StatusView::SecondShown);
}

TEST_F(StatusViewTest, TheDarkestKindLightensTheTextUntilTheNextSecondStatus) {
  const auto darkest = Detail(true, true);
  darkest->KindB = DetailKind::Critical;
  view->SetItem(StatusEntity(darkest));
  EXPECT_EQ(view->TitleLabel().TextColor(), LayoutValues::ChartBackground);
  // Exactly one transformation is expected, as a second tint on the same image would alter the
  // colour again.
  ASSERT_EQ(view->FlagImage().GetTransformations().size(), 1u);
  const auto* tint =
      dynamic_cast<const ui::TintTransform*>(view->FlagImage().GetTransformations()[0].get());
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->HexColor(), "#D3D3D3") << "a light flag on the dark tile";

  // Drawing a first status does not touch the text colours, so the light text survives it. Only
  // the next second status of another kind sets them back to the default.
  view->SetItem(StatusEntity(Detail(true, false)));
  EXPECT_EQ(view->ShownStatus(), StatusView::FirstShown);
  EXPECT_EQ(view->CountLabel().TextColor(), LayoutValues::ChartBackground)
      << "a first status leaves the colours";
  view->SetItem(StatusEntity(Detail(true, true)));
  EXPECT_EQ(view->DateLabel().TextColor(), Color::Default());
}

TEST_F(StatusViewTest, SelectionAndCommandChangesDoNotRedraw) {
  view->SetItem(StatusEntity(Detail(true, true)));
  // The record has both dates, so the second status is on show when the first is selected. It
  // stays until StatusUpdate draws again with the new selection.
  view->SetStatusSelection(StatusSelection::FirstStatus);
  view->SetCommand(std::make_shared<ui::testing::FakeCommand>());
  EXPECT_EQ(view->ShownStatus(), StatusView::SecondShown);
  view->StatusUpdate();
  EXPECT_EQ(view->ShownStatus(), StatusView::FirstShown);
}

TEST_F(StatusViewTest, ATapExecutesWithTheTileAndAMoveBeyondTenCancelsIt) {
  auto command = std::make_shared<ui::testing::FakeCommand>();
  view->SetCommand(command);
  view->SetItem(StatusEntity(Detail(true, false)));
  const Color first = view->BackgroundColor();
  const ui::Point start{20, 20};

  EXPECT_TRUE(view->SendTouch(ui::TouchPhase::Began, {start}));
  // While pressed, the tile shows its colour scaled to 70 percent. Comparing with the colour taken
  // before the touch shows later that it was restored exactly.
  EXPECT_EQ(view->BackgroundColor(), first.ScaleRgb(0.7));
  // The move from x 20 to 30 covers exactly 10, which still counts as a press; 30.01 further down
  // makes 10.01 and cancels it.
  EXPECT_TRUE(view->SendTouch(ui::TouchPhase::Moved, {{30, 20}})) << "exactly 10 keeps the press";
  EXPECT_TRUE(view->SendTouch(ui::TouchPhase::Ended, {{30, 20}}));
  ASSERT_EQ(command->executions.size(), 1u);
  // The command's parameter is the tile itself, as a shared pointer to the same object.
  EXPECT_EQ(command->executions[0].As<std::shared_ptr<StatusView>>(), view);
  EXPECT_EQ(view->BackgroundColor(), first);

  view->SendTouch(ui::TouchPhase::Began, {start});
  // Cancelling gives the colour back at once, without waiting for the touch to end. The Ended that
  // follows finds no press and must not execute the command.
  EXPECT_FALSE(view->SendTouch(ui::TouchPhase::Moved, {{30.01, 20}}));
  EXPECT_EQ(view->BackgroundColor(), first);
  view->SendTouch(ui::TouchPhase::Ended, {{30.01, 20}});
  EXPECT_EQ(command->executions.size(), 1u) << "a cancelled press executes nothing";

  view->SendTouch(ui::TouchPhase::Ended, {start});
  EXPECT_EQ(command->executions.size(), 1u) << "an end without a start executes nothing";

  // A disabled command is not executed, yet the tile must still return to its normal colour after
  // the touch.
  command->SetEnabled(false);
  view->SendTouch(ui::TouchPhase::Began, {start});
  view->SendTouch(ui::TouchPhase::Ended, {start});
  EXPECT_EQ(command->executions.size(), 1u);
  EXPECT_EQ(view->BackgroundColor(), first);

  view->SetCommand(nullptr);
  view->SendTouch(ui::TouchPhase::Began, {start});
  // Without a command the touch is still handled, and a cancel from the system restores the colour
  // just as a release does.
  EXPECT_TRUE(view->SendTouch(ui::TouchPhase::Cancelled, {start}));
  EXPECT_EQ(view->BackgroundColor(), first);
}

TEST_F(StatusViewTest, DrawsTheTileInItsStatusColour) {
  view->SetItem(StatusEntity(Detail(true, true)));
  ShowTile();
  const auto image = Screenshot();
  const ui::Rect tile = ui::Harness::WindowBounds(*view);
  // The second status shows no flag, so a point 8 units in from the lower right corner has nothing
  // but the background. A tolerance of 2 allows for small rendering differences.
  EXPECT_TRUE(
      platform::render::testing::Near(image.PixelAt(static_cast<int>(tile.X + tile.Width - 8),
                                                    static_cast<int>(tile.Y + tile.Height - 8)),
                                      view->BackgroundColor(), 2))
      << "the empty corner of the flag row";
  // The tile's own colour is passed as the background; with the default white, the tile's fill
  // would pass for text.
  EXPECT_TRUE(HasInk(image, view->TitleLabel(), view->BackgroundColor()));
  EXPECT_TRUE(HasInk(image, view->CountLabel(), view->BackgroundColor()));
}

}  // namespace
}  // namespace velkaro::test
