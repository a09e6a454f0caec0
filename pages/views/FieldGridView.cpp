/*
 * Shows one entity as a header, four caption and value lines and a status tile, redrawn on
 * property changes instead of by the setters. A setter or binding writes a bindable property; the
 * subscription made in Create passes the property's name to OnOwnPropertyChanged, which calls
 * UpdateFields. That reads the item and the kinds afresh and writes the labels. The tile gets its
 * item, selection and command through bindings to this same grid.
 */
#include "pages/views/FieldGridView.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "pages/views/LayoutValues.h"
#include "pages/views/StyleKeys.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Device.h"
#include "platform/ui/WeakNamedProperties.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "util/DisplayText.h"
#include "util/EntityRecordRules.h"
#include "util/LocalTimeConverter.h"
#include "util/LocalTimeText.h"
#include "util/ValueFormats.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::core::Value;

namespace {

constexpr double GridPadding = 5;
constexpr ui::GridLength FieldColumn = ui::GridLength::Star();
// The header's number: larger on the phone platform.
constexpr double NumberFontSizePhone = 16;
constexpr double NumberFontSizeOther = 14;
// A day count and its unit.
constexpr std::string_view DayCountFormat = "{0} {1}";

// The range test relies on None being the lowest kind and DaysRemaining the highest; a kind added
// beyond either end counts as unknown until the bounds here move.
bool IsKnown(FieldKind kind) { return kind >= FieldKind::None && kind <= FieldKind::DaysRemaining; }

[[noreturn]] void ThrowUnknown(FieldKind kind) {
  throw platform::core::ArgumentOutOfRangeError(
      "kind", "The field kind " + std::to_string(static_cast<int32_t>(kind)) + " is unknown.");
}

// The label is owned by the grid as well as by the member that the caller stores it in, so later
// updates write straight to the shown label.
std::shared_ptr<ui::Label> Line(ui::Grid& grid, int column, int row, bool truncates) {
  auto label = std::make_shared<ui::Label>();
  if (truncates) label->SetLineBreakMode(ui::LineBreakMode::TailTruncation);
  grid.Add(label, column, row);
  return label;
}

}  // namespace

// The default of None keeps a line hidden until a kind is chosen for it. The property names matter
// beyond binding, since OnOwnPropertyChanged compares them to find out what changed.
const ui::BindableProperty FieldGridView::Field1KindProperty =
    ui::BindableProperty::Create<FieldKind, FieldGridView>("Field1Kind", FieldKind::None);
const ui::BindableProperty FieldGridView::Field2KindProperty =
    ui::BindableProperty::Create<FieldKind, FieldGridView>("Field2Kind", FieldKind::None);
const ui::BindableProperty FieldGridView::Field3KindProperty =
    ui::BindableProperty::Create<FieldKind, FieldGridView>("Field3Kind", FieldKind::None);
const ui::BindableProperty FieldGridView::Field4KindProperty =
    ui::BindableProperty::Create<FieldKind, FieldGridView>("Field4Kind", FieldKind::None);
const ui::BindableProperty FieldGridView::ItemProperty =
    ui::BindableProperty::Create<std::shared_ptr<const MainEntityRecord>, FieldGridView>("Item");
const ui::BindableProperty FieldGridView::StatusSelectionProperty =
    ui::BindableProperty::Create<velkaro::StatusSelection, FieldGridView>(
        "StatusSelection", velkaro::StatusSelection::Auto);
const ui::BindableProperty FieldGridView::CommandProperty =
    ui::BindableProperty::Create<std::shared_ptr<platform::rx::ICommand>, FieldGridView>("Command");

std::shared_ptr<FieldGridView> FieldGridView::Create() {
  std::shared_ptr<FieldGridView> view(new FieldGridView());
  // The layout comes before the subscription because the change handler writes to labels that
  // BuildLayout creates.
  view->BuildLayout();
  // The tile's context is its own grid, held weakly: the grid holds the tile.
  const std::shared_ptr<platform::core::INamedProperties> self = view;
  view->statusTile_->SetBindingContext(
      Value(std::static_pointer_cast<platform::core::INamedProperties>(
          std::make_shared<ui::WeakNamedProperties>(self))));
  // The connection is a member of the view, so the handler takes a plain pointer; a shared one
  // would let the view keep itself alive.
  view->selfChanged_ =
      view->PropertyChanged().Subscribe([raw = view.get()](const ui::PropertyChangedArgs& args) {
        raw->OnOwnPropertyChanged(args.PropertyName);
      });
  return view;
}

const ui::BindableProperty& FieldGridView::KindProperty(int line) {
  static const ui::BindableProperty* const properties[] = {
      &Field1KindProperty, &Field2KindProperty, &Field3KindProperty, &Field4KindProperty};
  if (line < 1 || line > Lines) throw platform::core::ArgumentOutOfRangeError("line");
  return *properties[line - 1];
}

FieldKind FieldGridView::FieldKindOf(int line) const {
  return GetValue<FieldKind>(KindProperty(line));
}
void FieldGridView::SetFieldKind(int line, FieldKind kind) { SetValue(KindProperty(line), kind); }
std::shared_ptr<const MainEntityRecord> FieldGridView::Item() const {
  return GetValue<std::shared_ptr<const MainEntityRecord>>(ItemProperty);
}
void FieldGridView::SetItem(std::shared_ptr<const MainEntityRecord> value) {
  SetValue(ItemProperty, ui::BoxObject(std::move(value)));
}
void FieldGridView::SetStatusSelection(velkaro::StatusSelection value) {
  SetValue(StatusSelectionProperty, value);
}
void FieldGridView::SetCommand(std::shared_ptr<platform::rx::ICommand> value) {
  SetValue(CommandProperty, std::move(value));
}

void FieldGridView::BuildLayout() {
  SetPadding(ui::Thickness(GridPadding));
  Resources().Add(std::string(StyleKeys::LocalTimeConverter),
                  std::make_shared<LocalTimeConverter>());
  // One header row plus one row for each line makes five, beside three columns of equal width.
  // Captions take column 0, values column 1 and the tile column 2 across all five rows.
  SetRowDefinitions(std::vector<ui::GridLength>(Lines + 1, LayoutValues::FieldRow));
  SetColumnDefinitions(std::vector<ui::GridLength>(3, FieldColumn));

  numberLabel_ = Line(*this, 0, 0, false);
  numberLabel_->SetFontAttributes(LayoutValues::FieldTextAttributes);
  numberLabel_->SetFontSize(ui::Device::OnPlatform(NumberFontSizePhone, NumberFontSizeOther));
  nameLabel_ = Line(*this, 1, 0, true);
  nameLabel_->SetFontAttributes(LayoutValues::FieldTextAttributes);
  // This loop counts from 0, unlike the methods that take a line from 1; index 0 lands in row 1,
  // below the header.
  for (int line = 0; line < Lines; ++line) {
    captions_[line] = Line(*this, 0, line + 1, true);
    values_[line] = Line(*this, 1, line + 1, false);
  }

  statusTile_ = std::make_shared<StatusView>();
  statusTile_->SetVerticalOptions(LayoutValues::StatusBlockOption);
  // The bindings carry only property names; they resolve against the context that Create gives the
  // tile after this method returns.
  statusTile_->SetBinding(StatusView::ItemProperty, ui::Binding(ItemProperty.Name()));
  statusTile_->SetBinding(StatusView::StatusSelectionProperty,
                          ui::Binding(StatusSelectionProperty.Name()));
  statusTile_->SetBinding(StatusView::CommandProperty, ui::Binding(CommandProperty.Name()));
  Add(statusTile_, 2, 0, 1, Lines + 1);
  UpdateVisibility();
}

// A kind no line knows is logged rather than failing the binding that set it.
void FieldGridView::OnOwnPropertyChanged(const std::string& name) {
  try {
    if (name == ItemProperty.Name()) {
      UpdateFields();
      return;
    }
    for (int line = 1; line <= Lines; ++line) {
      if (name != KindProperty(line).Name()) continue;
      // Visibility is set on its own first because UpdateFields returns early without an item, and
      // a changed kind must still show or hide its line then.
      UpdateVisibility();
      UpdateFields();
      return;
    }
  } catch (const std::exception&) {
    platform::locator::Locator::Current().GetLogger<FieldGridView>()->Error(
        std::current_exception(), "A field line could not be filled.");
  }
}

// Every value follows the item, so that no line shows what an earlier item had; a line of an
// unknown kind is left empty and its kind is reported once all the others are filled.
void FieldGridView::UpdateFields() {
  const auto item = Item();
  if (!item) {
    // Only the texts go; which lines are visible still depends on the kinds alone.
    ClearFields();
    return;
  }
  numberLabel_->SetText(item->OptionalNumber1 ? std::to_string(*item->OptionalNumber1)
                                              : std::string(NoNumber));
  nameLabel_->SetText(item->Ref2.value_or(""));
  std::optional<FieldKind> unknown;
  for (int line = 1; line <= Lines; ++line) {
    const FieldKind kind = FieldKindOf(line);
    const bool known = IsKnown(kind);
    if (!known && !unknown) unknown = kind;
    // FieldCaption and FieldValue throw for an unknown kind. Testing it beforehand keeps the loop
    // going, so later lines do not keep the previous item's text.
    captions_[line - 1]->SetText(known ? FieldCaption(kind) : std::string());
    values_[line - 1]->SetText(known ? FieldValue(kind) : std::string());
  }
  UpdateVisibility();
  if (unknown) ThrowUnknown(*unknown);
}

void FieldGridView::UpdateVisibility() {
  for (int line = 1; line <= Lines; ++line)
    SetPairVisible(*captions_[line - 1], *values_[line - 1], FieldKindOf(line));
}

void FieldGridView::ClearFields() {
  numberLabel_->SetText({});
  nameLabel_->SetText({});
  for (int line = 0; line < Lines; ++line) {
    captions_[line]->SetText({});
    values_[line]->SetText({});
  }
}

void FieldGridView::SetPairVisible(ui::Label& caption, ui::Label& value, FieldKind kind) {
  // Only None hides a line. An unknown kind leaves its pair visible, though UpdateFields empties
  // both texts.
  const bool visible = kind != FieldKind::None;
  caption.SetIsVisible(visible);
  value.SetIsVisible(visible);
}

std::string FieldGridView::FieldCaption(FieldKind kind) const {
  switch (kind) {
    case FieldKind::None:
      return {};
    // This caption depends on the item: it names the entity's own kind, and FieldValue puts Date6
    // beside it.
    case FieldKind::Category: {
      const auto item = Item();
      return item ? DisplayText(Value(item->Kind)) : std::string();
    }
    case FieldKind::DaysSinceEvent:
      return Text(&TextResourceSet1::FieldKind2Text);
    case FieldKind::ReferenceDate:
      return Text(&TextResourceSet1::FieldKind3Text);
    case FieldKind::ElapsedDays:
      return Text(&TextResourceSet1::FieldKind4Text);
    case FieldKind::State:
      return Text(&TextResourceSet1::FieldKind5Text);
    // An end date and a count of days since the start share one caption, so only the value tells
    // them apart.
    case FieldKind::EndDate:
    case FieldKind::DaysSinceStart:
      return Text(&TextResourceSet1::FieldKind6Text);
    case FieldKind::DaysRemaining:
      return Text(&TextResourceSet1::FieldKind8Text);
  }
  // Each case returns, so a kind without a case ends up here.
  ThrowUnknown(kind);
}

std::string FieldGridView::FieldValue(FieldKind kind) const {
  const auto item = Item();
  // The kind is checked before the item, so an unknown kind throws even when there is no item.
  // Past the next line the item can be dereferenced.
  if (!IsKnown(kind)) ThrowUnknown(kind);
  if (!item || kind == FieldKind::None) return {};
  // The elapsed and remaining days count from Date8.
  const bool started = item->Date8.has_value();
  switch (kind) {
    case FieldKind::Category:
      return item->Date6 ? platform::core::Format(DetailDateFormat, {Value(*item->Date6)})
                         : std::string();
    case FieldKind::DaysSinceEvent: {
      const auto days = item->DaysSinceDate10();
      return days ? std::to_string(*days) : std::string();
    }
    case FieldKind::ReferenceDate:
      return LocalTimeText(DetailValueFormat, item->Date3);
    case FieldKind::ElapsedDays:
      // Uses the same count as DaysSinceStart but adds a unit: 12 days give "12", a space and the
      // unit text. Without Date8 this value and the two other counts based on it are empty, while
      // their captions stay.
      return started ? platform::core::Format(DayCountFormat,
                                              {Value(EntityRecordRules::ElapsedDays(*item)),
                                               Value(Text(&TextResourceSet1::FieldKind4UnitText))})
                     : std::string();
    case FieldKind::State:
      return item->StateLabel();
    case FieldKind::EndDate:
      return LocalTimeText(DetailValueFormat, item->Date5);
    case FieldKind::DaysSinceStart:
      return started ? std::to_string(EntityRecordRules::ElapsedDays(*item)) : std::string();
    case FieldKind::DaysRemaining:
      return started ? std::to_string(EntityRecordRules::DaysRemaining(*item)) : std::string();
    default:
      return {};
  }
}

}  // namespace velkaro
