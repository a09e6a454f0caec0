/*
 * Builds the tile once and then redraws it in place. The constructor lays out the labels and
 * images and subscribes to the tile's own property changes, so a new Item runs StatusUpdate, which
 * picks the second status, the first or the neutral look and fills the same controls. Two fields
 * link drawing and touch: background_ keeps the status colour while a press shows a darker one,
 * and touchStart_ marks a press that may still become a tap. Moving too far or a cancelled touch
 * clears touchStart_, and the command then does not run on release.
 */
#include "pages/views/StatusView.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Thickness.h"
#include "server/ICurrentContextService.h"
#include "server/records/RightId.h"
#include "util/LocalTimeText.h"
#include "util/ValueFormats.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::core::Color;
using platform::core::Value;

namespace {

// The count line: "(n)" for users without the count right, "n counted" for those with it, and
// the first status's extra count after that; the title of a counting user is the range's value.
constexpr std::string_view CountPrefix = "(";
constexpr std::string_view CountSuffix = ")";
constexpr std::string_view CountedSuffix = " counted";
constexpr std::string_view ExtraCountFormat = " +{0}";
constexpr std::string_view ValueTitleFormat = "{0}";
// The flag's tint: dark on the light tiles, light on the darkest one.
constexpr std::string_view FlagTintOnLight = "#000000";
constexpr std::string_view FlagTintOnDark = "#D3D3D3";
constexpr double PressedShade = 0.7;
constexpr double MoveTolerance = 10;
constexpr int Radius = 5;
constexpr double DateRightMargin = 4;

// A missing number gives an empty text rather than "0", so the count line keeps its brackets or
// suffix with nothing in front or between.
std::string NumberText(const std::optional<int32_t>& number) {
  return number ? std::to_string(*number) : std::string();
}

std::string_view FirstStatusIcon(int32_t kind) {
  // Kinds count from 1 and the array from 0: kind 1 reads index 0 and kind 3 index 2, while 0, 4
  // and negative kinds get the default icon. The upper bound follows the array's size, so a longer
  // array widens the range by itself.
  if (kind >= 1 && kind <= static_cast<int32_t>(std::size(ImageNames::FirstStatusIcons)))
    return ImageNames::FirstStatusIcons[static_cast<std::size_t>(kind - 1)];
  return ImageNames::StatusDefault;
}

std::string_view SecondStatusIcon(DetailKind kind) {
  switch (kind) {
    case DetailKind::Watch:
      return ImageNames::SecondStatusWatch;
    case DetailKind::Raised:
      return ImageNames::SecondStatusRaised;
    case DetailKind::Alarm:
      return ImageNames::SecondStatusAlarm;
    case DetailKind::Critical:
      return ImageNames::SecondStatusCritical;
    default:
      return ImageNames::StatusDefault;
  }
}

// No context stored yet counts as no rights.
bool GrantsCounts() {
  // Looked up on each redraw and not kept, so a change of context or rights shows at the next
  // StatusUpdate.
  const auto context = platform::locator::Locator::Current().GetService<ICurrentContextService>();
  if (!context) return false;
  const auto rights = context->Current();
  return rights && rights->HasRight(RightId::StatusCounts);
}

std::shared_ptr<ui::Label> TileLabel(ui::TextAlignment vertical, ui::LayoutOptions options) {
  auto label = std::make_shared<ui::Label>();
  label->SetFontAttributes(LayoutValues::FieldTextAttributes);
  label->SetFontSize(ui::NamedSize::Small);
  label->SetVerticalTextAlignment(vertical);
  label->SetVerticalOptions(options);
  label->SetLineBreakMode(ui::LineBreakMode::TailTruncation);
  return label;
}

}  // namespace

const ui::BindableProperty StatusView::CommandProperty =
    ui::BindableProperty::Create<std::shared_ptr<platform::rx::ICommand>, StatusView>(
        "Command", nullptr, ui::BindingMode::TwoWay);
// The enum needs its namespace here: inside the class's scope the plain name finds the accessor
// StatusSelection().
const ui::BindableProperty StatusView::StatusSelectionProperty =
    ui::BindableProperty::Create<velkaro::StatusSelection, StatusView>(
        "StatusSelection", velkaro::StatusSelection::Auto);
const ui::BindableProperty StatusView::ItemProperty =
    ui::BindableProperty::Create<std::shared_ptr<const MainEntityRecord>, StatusView>("Item");

StatusView::StatusView() {
  BuildLayout();
  // Subscribed only after BuildLayout, because StatusUpdate writes to the labels and images
  // without checking that they exist.
  selfChanged_ = PropertyChanged().Subscribe([this](const ui::PropertyChangedArgs& args) {
    // Set the selection before the item, or call StatusUpdate afterwards; otherwise the tile keeps
    // what the old selection chose.
    if (args.PropertyName == ItemProperty.Name()) StatusUpdate();
  });
}

std::shared_ptr<platform::rx::ICommand> StatusView::Command() const {
  return GetValue<std::shared_ptr<platform::rx::ICommand>>(CommandProperty);
}
void StatusView::SetCommand(std::shared_ptr<platform::rx::ICommand> value) {
  SetValue(CommandProperty, std::move(value));
}
velkaro::StatusSelection StatusView::StatusSelection() const {
  return GetValue<velkaro::StatusSelection>(StatusSelectionProperty);
}
void StatusView::SetStatusSelection(velkaro::StatusSelection value) {
  SetValue(StatusSelectionProperty, value);
}
std::shared_ptr<const MainEntityRecord> StatusView::Item() const {
  return GetValue<std::shared_ptr<const MainEntityRecord>>(ItemProperty);
}
void StatusView::SetItem(std::shared_ptr<const MainEntityRecord> value) {
  SetValue(ItemProperty, ui::BoxObject(std::move(value)));
}

void StatusView::SetIconName(const std::string& name) {
  // Redraws often ask for the icon already shown; this keeps its source from being set again. It
  // holds only while iconName_ and the image's source change together.
  if (name == iconName_) return;
  iconImage_->SetSource(ui::ImageSource::FromFile(name));
  iconName_ = name;
}

// Add takes the column before the row. The date spans both columns of row 0, the icon and the text
// block share row 1, and the flag sits under the icon in row 2. Inside the block, 0, 1 puts the
// count below the title.
void StatusView::BuildLayout() {
  SetCornerRadius(Radius);
  auto grid = std::make_shared<ui::Grid>();
  grid->SetRowDefinitions({LayoutValues::FieldRow, LayoutValues::FieldRow, ui::GridLength::Star()});
  grid->SetColumnDefinitions({LayoutValues::StatusIconColumn, LayoutValues::StatusTextColumn});

  dateLabel_ = std::make_shared<ui::Label>();
  dateLabel_->SetFontSize(ui::NamedSize::Micro);
  dateLabel_->SetHorizontalTextAlignment(ui::TextAlignment::End);
  dateLabel_->SetVerticalTextAlignment(ui::TextAlignment::Start);
  dateLabel_->SetMargin(ui::Thickness(0, 0, DateRightMargin, 0));
  dateLabel_->SetLineBreakMode(LayoutValues::NoWrap);
  grid->Add(dateLabel_, 0, 0, 2, 1);

  iconImage_ = std::make_shared<ui::Image>();
  iconImage_->SetHorizontalOptions(LayoutValues::PlotOption);
  grid->Add(iconImage_, 0, 1);

  auto block = std::make_shared<ui::Grid>();
  block->SetVerticalOptions(LayoutValues::StatusBlockOption);
  block->SetRowDefinitions({LayoutValues::FieldRow, LayoutValues::FieldRow});
  titleLabel_ = TileLabel(ui::TextAlignment::End, LayoutValues::StatusTitleOption);
  block->Add(titleLabel_, 0, 0);
  countLabel_ = TileLabel(ui::TextAlignment::Start, LayoutValues::StatusCountOption);
  block->Add(countLabel_, 0, 1);
  grid->Add(block, 1, 1);

  flagImage_ = std::make_shared<ui::LoaderImage>();
  flagImage_->SetSource(ui::ImageSource::FromFile(std::string(ImageNames::StatusFlag)));
  flagImage_->SetVerticalOptions(LayoutValues::PlotOption);
  flagImage_->SetIsVisible(LayoutValues::FlagInitiallyVisible);
  grid->Add(flagImage_, 0, 2);

  SetContent(grid);
  ApplyBackground(NeutralBackground);
}

// Without an item the tile is emptied, and without Ref8 it turns neutral. An explicit selection
// shows its status without asking for a date; only Auto tests the dates, the second status first.
// With Auto and only a first date, the second test fails and the first status is shown. Both early
// returns may skip the tint, since they hide the flag.
void StatusView::StatusUpdate() {
  const bool countsRight = GrantsCounts();
  const auto item = Item();
  if (!item) {
    ClearStatus();
    return;
  }
  const auto& detail = item->Ref8;
  if (!detail) {
    ShowNeutral();
    return;
  }
  const auto selection = StatusSelection();
  if (selection == velkaro::StatusSelection::SecondStatus ||
      (selection == velkaro::StatusSelection::Auto && detail->SecondStatusDate())) {
    ShowSecondStatus(*detail, countsRight);
  } else if (selection == velkaro::StatusSelection::FirstStatus ||
             (selection == velkaro::StatusSelection::Auto && detail->FirstStatusDate())) {
    ShowFirstStatus(*detail, countsRight);
  } else {
    ShowNeutral();
  }
  // Must follow the Show methods: it reads the title's text colour, which ShowSecondStatus may
  // just have changed.
  TintFlagBeforeLayout();
}

void StatusView::ClearStatus() {
  dateLabel_->SetText({});
  titleLabel_->SetText({});
  countLabel_->SetText({});
  SetIconName({});
  flagImage_->SetIsVisible(false);
  ApplyBackground(NeutralBackground);
}

// Differs from ClearStatus in two ways: it shows the default icon, and it resets the shown status,
// so a command run by a tap reads NothingShown from the tile.
void StatusView::ShowNeutral() {
  SetIconName(std::string(ImageNames::StatusDefault));
  dateLabel_->SetText({});
  titleLabel_->SetText({});
  countLabel_->SetText({});
  flagImage_->SetIsVisible(false);
  ApplyBackground(NeutralBackground);
  shownStatus_ = NothingShown;
}

void StatusView::ShowSecondStatus(const DetailRecord& detail, bool countsRight) {
  SetIconName(std::string(SecondStatusIcon(detail.KindB)));
  dateLabel_->SetText(LocalTimeText(DetailDateFormat, detail.SecondStatusDate()));
  titleLabel_->SetText(detail.KindBLabel());
  // A number of 3 reads "3 counted" with the count right and "(3)" without it.
  const std::string count = NumberText(detail.OptionalNumber2);
  countLabel_->SetText(countsRight ? count + std::string(CountedSuffix)
                                   : std::string(CountPrefix) + count + std::string(CountSuffix));
  flagImage_->SetIsVisible(detail.FlagC);
  ApplyBackground(detail.KindBColor());
  shownStatus_ = SecondShown;
  // Critical tiles get light text. The default colour for the other kinds is set explicitly,
  // because the labels are reused and would otherwise keep the light colour of an earlier critical
  // status.
  const Color text =
      detail.KindB == DetailKind::Critical ? LayoutValues::ChartBackground : Color::Default();
  dateLabel_->SetTextColor(text);
  countLabel_->SetTextColor(text);
  titleLabel_->SetTextColor(text);
}

// Leaves the text colours as the last second status set them.
void StatusView::ShowFirstStatus(const DetailRecord& detail, bool countsRight) {
  SetIconName(std::string(FirstStatusIcon(detail.KindA)));
  dateLabel_->SetText(LocalTimeText(DetailDateFormat, detail.FirstStatusDate()));
  const std::string count = NumberText(detail.OptionalNumber1);
  // The right changes the title as well as the count. With a count of 5 and an extra count of 2, a
  // counting user sees the value of OptionalValue1 over "5 counted +2"; others see the range text
  // over "(5)". The extra part depends on the number being present, not on its size.
  if (countsRight) {
    titleLabel_->SetText(platform::core::Format(ValueTitleFormat, {Value(detail.OptionalValue1)}));
    std::string line = count + std::string(CountedSuffix);
    if (detail.OptionalNumber3)
      line += platform::core::Format(ExtraCountFormat, {Value(*detail.OptionalNumber3)});
    countLabel_->SetText(line);
  } else {
    titleLabel_->SetText(detail.RangeText());
    countLabel_->SetText(std::string(CountPrefix) + count + std::string(CountSuffix));
  }
  flagImage_->SetIsVisible(detail.FlagB);
  ApplyBackground(detail.KindAColor());
  shownStatus_ = FirstShown;
}

// Status colours must be set through here. The touch handlers restore the tile from background_,
// so a colour set only on the view would be lost when the next touch ends.
void StatusView::ApplyBackground(Color colour) {
  SetBackgroundColor(colour);
  background_ = colour;
}

// The tint follows the text colour only until the flag was first laid out.
void StatusView::TintFlagBeforeLayout() {
  // The test lets only a width of about -1 pass: -1 gives 0 and goes on, while a width of 40 gives
  // 41 and returns. The margin avoids comparing doubles for equality.
  if (std::abs(flagImage_->Width() + 1) >= 0.1) return;
  const bool defaultText = titleLabel_->TextColor() == Color::Default();
  flagImage_->SetTransformations({std::make_shared<const ui::TintTransform>(
      std::string(defaultText ? FlagTintOnLight : FlagTintOnDark))});
}

bool StatusView::OnTouchBegan(const std::vector<ui::Point>& points) {
  RoundedCornerView::OnTouchBegan(points);
  if (!points.empty()) touchStart_ = points.front();
  // Shaded from the stored status colour, not the one on screen, so repeated touch starts do not
  // darken the tile further.
  const Color pressed = background_.ScaleRgb(PressedShade);
  SetBackgroundColor(Color::FromRgba(pressed.R, pressed.G, pressed.B));
  return true;
}

bool StatusView::OnTouchMoved(const std::vector<ui::Point>& points) {
  RoundedCornerView::OnTouchMoved(points);
  // Once a move has ended the press, later moves leave the colour alone.
  if (!touchStart_) return true;
  for (const ui::Point& point : points) {
    // One point out of range is enough. The distance is a straight line and the limit itself still
    // counts as a tap: 6 across and 8 down is exactly 10 and passes, 7 and 8 is about 10.6 and
    // ends the press.
    if (std::hypot(point.X - touchStart_->X, point.Y - touchStart_->Y) > MoveTolerance) {
      touchStart_.reset();
      SetBackgroundColor(background_);
      return false;
    }
  }
  return true;
}

bool StatusView::OnTouchEnded(const std::vector<ui::Point>& points) {
  RoundedCornerView::OnTouchEnded(points);
  const auto command = Command();
  if (touchStart_ && command) {
    // shared_from_this needs the tile to be owned by a shared_ptr by the time it is tapped.
    const Value self = ui::BoxObject(std::static_pointer_cast<StatusView>(shared_from_this()));
    if (command->CanExecute(self)) command->Execute(self);
  }
  touchStart_.reset();
  // Read after the command has run, so if the command set a new item, that item's status colour
  // stays.
  SetBackgroundColor(background_);
  return true;
}

// Ends the press as a release does, but without running the command.
bool StatusView::OnTouchCancelled(const std::vector<ui::Point>& points) {
  RoundedCornerView::OnTouchCancelled(points);
  touchStart_.reset();
  SetBackgroundColor(background_);
  return true;
}

}  // namespace velkaro
