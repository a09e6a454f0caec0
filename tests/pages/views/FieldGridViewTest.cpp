/*
 * Tests the grid that shows an entity as a header, four lines of caption and value, and a status
 * tile. A line's content follows from two inputs, the field kind set for that line and the current
 * item, and the tests change one while holding the other to see what is filled again. Most of them
 * read the labels directly without showing a page; only the last one renders. A fixed time zone
 * keeps the expected dates independent of the machine.
 */
#include "pages/views/FieldGridView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/TimeZone.h"
#include "platform/ui/ContentPage.h"
#include "resources/TextResourceSet1.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ui/FakeCommand.h"
#include "util/DisplayText.h"
#include "util/EntityRecordRules.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::core::DateTime;

// Late enough in the day that one hour east of UTC it is the next day.
const DateTime Stored(2026, 2, 1, 23, 30, 0, 0, platform::core::DateTimeKind::Utc);

// The three dates are equal, so a test that needs to tell two entities apart changes them itself.
// The start date is counted back from the current time because the day counts are measured against
// today; without it they are expected to be empty.
std::shared_ptr<MainEntityRecord> FieldEntity(bool started) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->OptionalNumber1 = 4711;
  entity->Ref2 = "Berta";
  entity->Kind = EntityKind{};
  entity->Date6 = Stored;
  entity->Date3 = Stored;
  entity->Date5 = Stored;
  if (started) entity->Date8 = DateTime::Now().AddDays(-30);
  return entity;
}

class FieldGridViewTest : public PageFixture {
 protected:
  // One hour east of UTC, the stored 23:30 on 1 February becomes 00:30 on 2 February, so a missing
  // or doubled conversion changes the visible day. It is declared before the view and so is
  // already in force when the view is created.
  const platform::core::testing::ZoneOverride zone_{
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(1))};

  void SetKinds(FieldKind a, FieldKind b, FieldKind c, FieldKind d) {
    view->SetFieldKind(1, a);
    view->SetFieldKind(2, b);
    view->SetFieldKind(3, c);
    view->SetFieldKind(4, d);
  }

  std::shared_ptr<FieldGridView> view = FieldGridView::Create();
};

TEST_F(FieldGridViewTest, EachKindShowsItsCaptionAndValue) {
  // The text getters return an optional; an absent text is compared as an empty string.
  const auto t = [](std::optional<std::string> (*getter)()) { return getter().value_or(""); };
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "with the start date" : "without the start date");
    const auto entity = FieldEntity(started);
    const std::string elapsed =
        started ? std::to_string(EntityRecordRules::ElapsedDays(*entity)) : "";
    const std::string remaining =
        started ? std::to_string(EntityRecordRules::DaysRemaining(*entity)) : "";
    // The dates with a time of day in local time; the category's date as stored.
    const std::string local =
        platform::core::Format("{0}", {platform::core::Value(DateTime(2026, 2, 2, 0, 30, 0))});
    // The category's date is expected as 1 February although the zone override moves the other
    // dates to 2 February, which shows that it is not converted to local time.
    const struct {
      FieldKind Kind;
      std::string Caption;
      std::string Value;
    } cases[] = {
        {FieldKind::None, "", ""},
        {FieldKind::Category, DisplayText(platform::core::Value(entity->Kind)),
         platform::core::Format("{0:d}", {platform::core::Value(DateTime(2026, 2, 1))})},
        {FieldKind::DaysSinceEvent, t(&TextResourceSet1::FieldKind2Text), ""},
        {FieldKind::ReferenceDate, t(&TextResourceSet1::FieldKind3Text), local},
        {FieldKind::ElapsedDays, t(&TextResourceSet1::FieldKind4Text),
         started ? elapsed + " " + t(&TextResourceSet1::FieldKind4UnitText) : ""},
        {FieldKind::State, t(&TextResourceSet1::FieldKind5Text), entity->StateLabel()},
        {FieldKind::EndDate, t(&TextResourceSet1::FieldKind6Text), local},
        {FieldKind::DaysSinceStart, t(&TextResourceSet1::FieldKind6Text), elapsed},
        {FieldKind::DaysRemaining, t(&TextResourceSet1::FieldKind8Text), remaining},
    };
    // The item is set once per round and only the kind changes after that, so each SetFieldKind
    // has to fill the line from the item already held.
    view->SetItem(entity);
    for (const auto& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.Kind));
      view->SetFieldKind(2, c.Kind);
      EXPECT_EQ(view->CaptionLabel(2).Text(), c.Caption);
      EXPECT_EQ(view->ValueLabel(2).Text(), c.Value);
      // Only None hides the line. A kind whose value is empty, such as a day count without a start
      // date, keeps its caption visible.
      EXPECT_EQ(view->CaptionLabel(2).IsVisible(), c.Kind != FieldKind::None);
    }
  }
  EXPECT_EQ(view->NumberLabel().Text(), "4711");
  EXPECT_EQ(view->NameLabel().Text(), "Berta");
}

// One unit text serves every count, so it must read after 1 and after many.
TEST_F(FieldGridViewTest, TheDayCountsUnitReadsForOneAndForManyInBothLanguages) {
  const struct {
    const char* culture;
    int days;
    const char* value;
  } cases[] = {{"en", 1, "1 d"}, {"en", 30, "30 d"}, {"de", 1, "1 Tg."}, {"de", 30, "30 Tg."}};
  auto entity = FieldEntity(true);
  view->SetFieldKind(2, FieldKind::ElapsedDays);
  for (const auto& c : cases) {
    TextResourceSet1::SetCulture(&platform::core::Culture::Get(c.culture));
    entity->Date8 = DateTime::Now().AddDays(-c.days);
    // The same entity object is reused with a new date. Passing null in between makes the next
    // call a real change of item, so the labels are filled again in the new culture.
    view->SetItem(nullptr);
    view->SetItem(entity);
    EXPECT_EQ(view->ValueLabel(2).Text(), c.value) << c.culture;
  }
  // The culture is set statically and would outlive this test, so the override is taken back for
  // those that follow.
  TextResourceSet1::SetCulture(nullptr);
}

TEST_F(FieldGridViewTest, AKindChangeShowsItsLineAndRefillsAll) {
  // The kinds are cleared explicitly, so the test does not rest on what a new grid shows by
  // default.
  SetKinds(FieldKind::None, FieldKind::None, FieldKind::None, FieldKind::None);
  auto entity = FieldEntity(true);
  view->SetItem(entity);
  for (int line = 1; line <= FieldGridView::Lines; ++line)
    EXPECT_FALSE(view->ValueLabel(line).IsVisible()) << "only the header and tile show";
  EXPECT_TRUE(view->NumberLabel().IsVisible());

  entity->OptionalNumber1.reset();
  view->SetFieldKind(3, FieldKind::State);
  EXPECT_TRUE(view->CaptionLabel(3).IsVisible());
  EXPECT_EQ(view->ValueLabel(3).Text(), entity->StateLabel());
  EXPECT_EQ(view->NumberLabel().Text(), FieldGridView::NoNumber) << "all lines were refilled";
  view->SetFieldKind(3, FieldKind::None);
  EXPECT_FALSE(view->ValueLabel(3).IsVisible());
}

TEST_F(FieldGridViewTest, NoItemEmptiesTheLabelsAndKeepsTheirVisibility) {
  SetKinds(FieldKind::State, FieldKind::None, FieldKind::EndDate, FieldKind::ReferenceDate);
  view->SetItem(FieldEntity(true));
  view->SetItem(nullptr);
  EXPECT_EQ(view->NumberLabel().Text(), "");
  EXPECT_EQ(view->NameLabel().Text(), "");
  for (int line = 1; line <= FieldGridView::Lines; ++line) {
    EXPECT_EQ(view->CaptionLabel(line).Text(), "");
    EXPECT_EQ(view->ValueLabel(line).Text(), "");
    EXPECT_EQ(view->ValueLabel(line).IsVisible(), line != 2);
  }
}

TEST_F(FieldGridViewTest, AnUnknownKindIsRejectedAndOnlyItsLineStaysEmpty) {
  // The two values lie just outside the known kinds, which run from None at 0 to DaysRemaining at
  // 8.
  const auto unknown = static_cast<FieldKind>(9);
  for (const auto kind : {unknown, static_cast<FieldKind>(-1)}) {
    // The exception is caught by hand because its parameter name and its message, which must
    // contain the rejected number, are checked as well as its type.
    try {
      view->FieldCaption(kind);
      ADD_FAILURE() << "the caption took the kind";
    } catch (const platform::core::ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "kind");
      EXPECT_NE(std::string(error.what()).find(std::to_string(static_cast<int>(kind))),
                std::string::npos);
    }
    EXPECT_THROW(view->FieldValue(kind), platform::core::ArgumentOutOfRangeError);
  }

  // What the grid shows: the header, each line's caption and value, the tile's entity.
  const auto shown = [&] {
    // Index 0 is the header, 1 to 4 are the lines and 5 is the tile's number, so a later
    // expectation can replace one line by its index.
    std::vector<std::string> texts{view->NumberLabel().Text() + " " + view->NameLabel().Text()};
    for (int line = 1; line <= FieldGridView::Lines; ++line)
      texts.push_back(view->CaptionLabel(line).Text() + "|" + view->ValueLabel(line).Text());
    const auto tile = view->StatusTile().Item();
    texts.push_back(tile && tile->OptionalNumber1 ? std::to_string(*tile->OptionalNumber1) : "");
    return texts;
  };
  SetKinds(FieldKind::State, FieldKind::None, FieldKind::EndDate, FieldKind::DaysRemaining);
  const auto first = FieldEntity(true);
  // The second entity gets its own number, name and dates, so that values left over from the first
  // would show up in the comparison.
  auto second = FieldEntity(true);
  second->OptionalNumber1 = 815;
  second->Ref2 = "Carla";
  second->Date5 = Stored.AddDays(3);
  second->Date8 = DateTime::Now().AddDays(-10);
  view->SetItem(second);
  const auto secondShown = shown();
  view->SetItem(first);
  const auto firstShown = shown();

  EXPECT_NO_THROW(view->SetFieldKind(1, unknown));
  auto expected = firstShown;
  expected[1] = "|";
  EXPECT_EQ(shown(), expected);
  EXPECT_NO_THROW(view->SetItem(second));
  expected = secondShown;
  expected[1] = "|";
  EXPECT_EQ(shown(), expected) << "every other value follows the new item";
  EXPECT_NO_THROW(view->SetItem(nullptr));
  // The header is a single space because the helper joins an empty number and an empty name with
  // one.
  EXPECT_EQ(shown(), (std::vector<std::string>{" ", "|", "|", "|", "|", ""}));
  EXPECT_EQ(ErrorLines(), 2u) << "the kind and the new item, each once";
}

TEST_F(FieldGridViewTest, HandsItemSelectionAndCommandToTheTile) {
  auto command = std::make_shared<ui::testing::FakeCommand>();
  auto entity = FieldEntity(true);
  auto detail = std::make_shared<DetailRecord>();
  // Both dates are set, and with them the automatic choice would be the second status. Seeing the
  // first one therefore proves that the selection reached the tile.
  detail->Optional1 = Stored;
  detail->Optional3 = Stored;
  detail->KindA = 1;
  detail->KindB = DetailKind::Raised;
  entity->Ref8 = detail;
  view->SetCommand(command);
  // The selection goes in before the item, because a change of selection alone does not redraw the
  // tile.
  view->SetStatusSelection(StatusSelection::FirstStatus);
  view->SetItem(entity);
  EXPECT_EQ(view->StatusTile().Item(), entity);
  EXPECT_EQ(view->ShownStatus(), StatusView::FirstShown);
  EXPECT_EQ(view->StatusTile().Command(), command);
}

TEST_F(FieldGridViewTest, DrawsTheHeaderLinesAndTile) {
  SetKinds(FieldKind::State, FieldKind::ReferenceDate, FieldKind::None, FieldKind::DaysRemaining);
  auto entity = FieldEntity(true);
  auto detail = std::make_shared<DetailRecord>();
  detail->Optional3 = Stored;
  detail->KindB = DetailKind::Alarm;
  entity->Ref8 = detail;
  view->SetItem(entity);
  // Start keeps the grid at the height it asks for instead of stretching it over the page.
  view->SetVerticalOptions(ui::LayoutOptions::Start());
  auto page = std::make_shared<ui::ContentPage>();
  page->SetContent(view);
  Show(page);
  Settle();
  const auto image = Screenshot();
  EXPECT_TRUE(ShowsText(image, "4711"));
  EXPECT_TRUE(ShowsText(image, "Berta"));
  EXPECT_TRUE(HasInk(image, view->ValueLabel(4)));
  const ui::Rect tile = ui::Harness::WindowBounds(view->StatusTile());
  // A tile confined to one row would be no taller than the value label of that row.
  EXPECT_GT(tile.Height, ui::Harness::WindowBounds(view->ValueLabel(1)).Height)
      << "the tile spans the lines";
  // The pixel lies near the tile's lower right corner, away from its texts. Only the second status
  // has its date here, so the tile must have that status's colour.
  EXPECT_EQ(image.PixelAt(static_cast<int>(tile.X + tile.Width - 8),
                          static_cast<int>(tile.Y + tile.Height - 4)),
            detail->KindBColor());
}

}  // namespace
}  // namespace velkaro::test
