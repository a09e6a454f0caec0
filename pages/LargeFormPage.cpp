/*
 * Builds a scrolling settings form from small static tables and binds its controls by property
 * path to one view model, so most values move between model and controls without code here. The
 * layout is built once, in the constructor, and copies the lists of times, choices and subjects
 * out of the view model at that moment. Appearing starts a load and disappearing starts a detached
 * save, which owns the view model by shared pointer and can therefore finish after the page is
 * gone. The tables are read by fixed index when the controls are stacked, so their order must
 * match those uses.
 */
#include "pages/LargeFormPage.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pages/ChannelMarkImageConverter.h"
#include "pages/FormChoiceIndexConverter.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "platform/async/Detach.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/rx/ValueBoxing.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/Picker.h"
#include "platform/ui/RecordBinding.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/Switch.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;
using Texts = TextResourceSet1;
using TextGetter = std::optional<std::string> (*)();

namespace {

// Labels both the detached save and the report of its failure, so the two can be found under one
// origin.
constexpr std::string_view FormSaveOrigin = "LargeFormPage.OnDisappearing";
// A window time as the culture writes times of day.
constexpr std::string_view TimeFormat = "{0:t}";
constexpr double ButtonWidth = 50;
constexpr int ItemRowHeight = 48;
const ui::Thickness StackMargin(8);
const ui::Thickness NoteSpacing(5);
const ui::Thickness ItemPadding(12);

// StyledLabel turns these into sizes and attributes. Its switch has no default branch, so a new
// enumerator without a case would yield a label with no styling.
enum class LabelStyle { Title, Caption, Note, Footer };

// A picker: whose list it offers, the path of its selected entry, and its visibility.
struct PickerEntry {
  // Says which of the form's lists to copy, and with it how the selection is bound: Start and End
  // by the item itself, the two choices by index.
  enum Kind { Start, End, FirstChoice, SecondChoice } Items;
  const char* Selected;
  const char* VisibleWhile;
};

// A note frame: its visibility and its text.
struct NoteEntry {
  // Bound on the frame, while Text is bound on the label inside it.
  const char* VisibleWhile;
  const char* Text;
};

// Order matters: BuildLayout takes entries 0 and 1 for the window's start and end, and 2 and 3 for
// the first and second choice.
const PickerEntry Pickers[] = {
    {PickerEntry::Start, "StartTime", "HourWindowEnabled"},
    {PickerEntry::End, "EndTime", "HourWindowEnabled"},
    {PickerEntry::FirstChoice, "SelectedFirstChoice", "FirstChoiceEnabled"},
    {PickerEntry::SecondChoice, "SelectedSecondChoice", "SecondChoiceEnabled"},
};

// Entry 0 is placed under the first choice's picker and entry 1 under the second's.
const NoteEntry Notes[] = {
    {"FirstChoiceSpecial", "FirstInfoText"},
    {"SecondChoiceSpecial", "SecondInfoText"},
};

// A null path adds no binding, so the view keeps its default visibility. Callers rely on this for
// rows and titles that have no condition.
void BindVisible(ui::View& view, const char* path) {
  if (path) view.SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding{path});
}

// Gives the look only; text and visibility are left to the callers. The footer shares the note's
// font attributes but has its own size and colour.
std::shared_ptr<ui::Label> StyledLabel(LabelStyle style) {
  auto label = std::make_shared<ui::Label>();
  switch (style) {
    case LabelStyle::Title:
      label->SetFontSize(RoleValues::FormTitleSize);
      label->SetFontAttributes(RoleValues::FormTitleAttributes);
      break;
    case LabelStyle::Caption:
      label->SetFontSize(RoleValues::FormCaptionSize);
      break;
    case LabelStyle::Note:
      label->SetFontSize(RoleValues::FormNoteSize);
      label->SetFontAttributes(RoleValues::FormNoteAttributes);
      label->SetLineBreakMode(ui::LineBreakMode::WordWrap);
      break;
    case LabelStyle::Footer:
      label->SetFontSize(RoleValues::FormFooterSize);
      label->SetFontAttributes(RoleValues::FormNoteAttributes);
      label->SetTextColor(RoleValues::FormFooterColour);
      break;
  }
  return label;
}

// The text is read once, when the layout is built, and a missing resource gives an empty label.
// The getter is called unchecked, so it must not be null.
std::shared_ptr<ui::Label> StaticLabel(LabelStyle style, TextGetter text,
                                       const char* visibleWhile = nullptr) {
  auto label = StyledLabel(style);
  label->SetText(text().value_or(""));
  BindVisible(*label, visibleWhile);
  return label;
}

// The resource is a format string that the binding wraps around the view model's value, so a
// translation has to keep the placeholder for that value.
std::shared_ptr<ui::Label> FooterLine(const char* path, TextGetter format) {
  auto label = StyledLabel(LabelStyle::Footer);
  label->SetBinding(ui::Label::TextProperty,
                    ui::Binding{path, ui::BindingMode::OneWay, nullptr, {}, format().value_or("")});
  return label;
}

// Visibility sits on the frame rather than on the label, so a hidden note takes its background and
// margin with it.
std::shared_ptr<ui::Frame> NoteFrame(const NoteEntry& entry) {
  auto note = StyledLabel(LabelStyle::Note);
  note->SetBinding(ui::Label::TextProperty, ui::Binding{entry.Text, ui::BindingMode::OneWay});
  auto frame = std::make_shared<ui::Frame>();
  frame->SetBackgroundColor(RoleValues::FormNoteBackground);
  frame->SetMargin(NoteSpacing);
  frame->SetPadding(NoteSpacing);
  frame->SetContent(note);
  BindVisible(*frame, entry.VisibleWhile);
  return frame;
}

// Copies one of the form's lists into a picker and binds the selection both ways. Pickers[2], for
// example, has the kind FirstChoice, so it takes the second branch, offers form.FirstChoices and
// binds the selected index to SelectedFirstChoice.
std::shared_ptr<ui::Picker> ChoicePicker(const PickerEntry& entry, const LargeFormViewModel& form) {
  auto picker = std::make_shared<ui::Picker>();
  std::vector<platform::core::Value> items;
  if (entry.Items == PickerEntry::Start || entry.Items == PickerEntry::End) {
    for (const auto& time : entry.Items == PickerEntry::Start ? form.StartTimes : form.EndTimes) {
      items.emplace_back(time);
    }
    picker->SetItemDisplayBinding(
        ui::Binding{"", ui::BindingMode::OneWay, nullptr, {}, std::string(TimeFormat)});
    // The items are set before the selection is bound, so the first value the binding delivers
    // meets a filled list. The other branch keeps the same order.
    picker->SetItems(std::move(items));
    picker->SetBinding(ui::Picker::SelectedItemProperty,
                       ui::Binding{entry.Selected, ui::BindingMode::TwoWay});
  } else {
    // One list feeds both the picker's items and the index converter. They must stay in the same
    // order: index 2 in the picker has to mean the third entry in the converter too.
    const auto& choices =
        entry.Items == PickerEntry::FirstChoice ? form.FirstChoices : form.SecondChoices;
    for (const auto& choice : choices) items.push_back(platform::rx::Box(choice));
    picker->SetItemDisplayBinding(ui::Binding{"Text"});
    picker->SetItems(std::move(items));
    picker->SetBinding(ui::Picker::SelectedIndexProperty,
                       ui::Binding{entry.Selected, ui::BindingMode::TwoWay,
                                   std::make_shared<FormChoiceIndexConverter>(choices)});
  }
  BindVisible(*picker, entry.VisibleWhile);
  return picker;
}

// The path is resolved against the binding context of wherever the switch is placed: the form's
// view model in the setting rows, a single subject in the list cells.
std::shared_ptr<ui::Switch> RowSwitch(const char* toggled) {
  auto toggle = std::make_shared<ui::Switch>();
  toggle->SetHorizontalOptions(RoleValues::FormControlOptions);
  toggle->SetBinding(ui::Switch::IsToggledProperty, ui::Binding{toggled, ui::BindingMode::TwoWay});
  return toggle;
}

// Template for one list row. Its paths, Text and Flag, belong to the row's SubjectChoice and not
// to the form, so the function needs no access to the page.
std::shared_ptr<ui::Cell> SubjectCell() {
  auto label = StyledLabel(LabelStyle::Caption);
  label->SetHorizontalOptions(RoleValues::FormCaptionOptions);
  label->SetVerticalOptions(RoleValues::FormItemVerticalOptions);
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"Text"});
  auto row = std::make_shared<ui::StackLayout>();
  row->SetOrientation(ui::StackOrientation::Horizontal);
  row->SetPadding(ItemPadding);
  row->Add(label);
  row->Add(RowSwitch("Flag"));
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(row);
  return cell;
}

}  // namespace

// The service is asked for its context once, here. BuildLayout dereferences ViewModel and so has
// to come after the initializer that creates it.
LargeFormPage::LargeFormPage(const std::shared_ptr<ICurrentContextService>& service)
    : ViewModel(std::make_shared<LargeFormViewModel>(service ? service->Current() : nullptr)) {
  SetBindingContext(ViewModel);
  BuildLayout();
}

// Runs on every appearance, not just the first, so coming back to the page loads again. Whether
// leaving may save depends on SettingsApplied, which OnDisappearing checks.
void LargeFormPage::OnAppearing() {
  ContentPage::OnAppearing();
  ViewModel->Load();
}

void LargeFormPage::OnDisappearing() {
  ContentPage::OnDisappearing();
  // Saving before the stored record was shown would overwrite it with defaults; edits made
  // meanwhile are lost, so the user who made any is told as for a failed save.
  if (!ViewModel->SettingsApplied.Get()) {
    platform::locator::Locator::Current().GetLogger<LargeFormPage>()->Info(
        "No stored settings were shown; leaving saves nothing.");
    if (ViewModel->EditedSinceLoad()) ShowNotSaved();
    return;
  }
  // The hook cannot wait for the save, so it is detached. Passing the shared pointer keeps the
  // view model alive until the save ends, even if the page is destroyed first.
  platform::async::Detach(Save(ViewModel), std::string(FormSaveOrigin));
}

// Static and given the form by value, so the coroutine never touches the page, which may be gone
// by the time the save completes.
platform::async::Task<> LargeFormPage::Save(std::shared_ptr<LargeFormViewModel> form) {
  std::exception_ptr failure;
  try {
    co_await form->SaveAsync();
  } catch (...) {
    // A coroutine may not await inside a catch handler, so the exception is kept and reported
    // after the block.
    failure = std::current_exception();
  }
  if (!failure) co_return;
  co_await PageErrors::Report(failure, std::string(FormSaveOrigin));
  ShowNotSaved();
}

// Needs no page, because Save calls it when the page may no longer exist.
void LargeFormPage::ShowNotSaved() {
  platform::dialogs::DialogService::Instance().Toast(Texts::LargeFormNotSavedText().value_or(""));
}

void LargeFormPage::OnSettingsClicked() { ViewModel->RunDefaultAction(); }

// The three channel handlers differ only in the action key they pass, whereas OnSettingsClicked
// runs the default action without a key.
void LargeFormPage::OnChannel1Clicked() {
  ViewModel->RunActionFor(std::string(LargeFormViewModel::ActionKeySound));
}

void LargeFormPage::OnChannel2Clicked() {
  ViewModel->RunActionFor(std::string(LargeFormViewModel::ActionKeyBanner));
}

void LargeFormPage::OnChannel3Clicked() {
  ViewModel->RunActionFor(std::string(LargeFormViewModel::ActionKeyLockScreen));
}

// Meant to run exactly once. A second run would append to subjects_ again, and the row indices
// captured below would then run past the end of SubjectSelection.
void LargeFormPage::BuildLayout() {
  // A row's button: its handler, and the view model's mark it shows (none: the fixed image).
  struct RowButton {
    // A member pointer lets the shared static table name a handler without holding a page; the
    // row's click handler calls it on its own page.
    void (LargeFormPage::*Clicked)();
    const char* Mark;
  };
  // A caption, a switch and maybe a button; without a path the row is always visible.
  struct RowEntry {
    // Holds the getter and not the text, since the table is built once for all pages while each
    // page should look up its captions when it is created.
    TextGetter Caption;
    const char* VisibleWhile;
    const char* Toggled;
    std::optional<RowButton> Button;
  };
  // Read by index below, so a new row must go at the end or the indices must be adjusted. Paths
  // also chain rows together: the switch of row 4 toggles SecondChoiceEnabled, which is the
  // visibility path of row 5, so turning the one on reveals the other.
  static const RowEntry Rows[] = {
      {&Texts::TimeWindowRowText, nullptr, "HourWindowEnabled", std::nullopt},
      {&Texts::MainRowText, nullptr, "ModeEnabled",
       RowButton{&LargeFormPage::OnSettingsClicked, nullptr}},
      {&Texts::MainOptionRowText, "ModeUnavailable", "AlternativeMode", std::nullopt},
      {&Texts::Channel1RowText, "FirstChoiceAllowed", "FirstChoiceEnabled",
       RowButton{&LargeFormPage::OnChannel1Clicked, "FirstChoiceMark"}},
      {&Texts::Channel2RowText, "SecondChoiceAllowed", "SecondChoiceEnabled",
       RowButton{&LargeFormPage::OnChannel2Clicked, "SecondChoiceMark"}},
      {&Texts::Channel2OptionRowText, "SecondChoiceEnabled", "OptionBEnabled", std::nullopt},
      {&Texts::ItemListRowText, nullptr, "SubjectsEnabled", std::nullopt},
      {&Texts::Channel3RowText, "ExtraPermission", "OptionAEnabled",
       RowButton{&LargeFormPage::OnChannel3Clicked, "OptionAMark"}},
  };

  // The choice pickers read Text from boxed FormChoice values by path, so the type is registered
  // before any picker is built.
  ui::RegisterRecordType<FormChoice>();
  SetTitle(Texts::LargeFormTitleText().value_or(""));

  const auto row = [this](const RowEntry& entry) {
    auto caption = StaticLabel(LabelStyle::Caption, entry.Caption);
    caption->SetHorizontalOptions(RoleValues::FormCaptionOptions);
    auto layout = std::make_shared<ui::StackLayout>();
    layout->SetOrientation(ui::StackOrientation::Horizontal);
    layout->Add(caption);
    auto toggle = RowSwitch(entry.Toggled);
    layout->Add(toggle);
    // In a row with a button, switch and button take turns: one is bound to ActionUnavailable, the
    // other to ActionAvailable. A row without a button keeps its switch shown regardless of both.
    if (entry.Button) {
      BindVisible(*toggle, "ActionUnavailable");
      auto button = std::make_shared<ui::Button>();
      button->SetWidthRequest(ButtonWidth);
      button->SetHorizontalOptions(RoleValues::FormControlOptions);
      // A mark follows the view model through the converter, while the main row's image is set
      // once and does not change.
      if (entry.Button->Mark) {
        button->SetBinding(ui::Button::ImageSourceProperty,
                           ui::Binding{entry.Button->Mark, ui::BindingMode::OneWay,
                                       std::make_shared<ChannelMarkImageConverter>()});
      } else {
        button->SetImageSource(ui::ImageSource::FromFile(std::string(ImageNames::FormSettings)));
      }
      BindVisible(*button, "ActionAvailable");
      // The handler holds a raw this and must not run once the page is gone, so the subscription
      // is kept in a member of the page.
      connections_.push_back(button->Clicked().Subscribe(
          [this, clicked = entry.Button->Clicked](const ui::ClickedArgs&) { (this->*clicked)(); }));
      layout->Add(button);
    }
    BindVisible(*layout, entry.VisibleWhile);
    return layout;
  };

  const LargeFormViewModel& form = *ViewModel;
  // Each subject is wrapped in a SubjectChoice, an object that announces its changes, so that the
  // row switches have something to bind to.
  for (const DataRecord43& subject : form.SubjectSelection) {
    subjects_.push_back(std::make_shared<SubjectChoice>(subject));
  }
  // Row i writes to SubjectSelection[i], so that list must keep its size and order while the page
  // lives. The handler shares ownership of the view model, but holds the choice by raw pointer,
  // because an owning pointer inside the choice's own subscription would keep it alive forever.
  for (std::size_t i = 0; i < subjects_.size(); ++i) {
    connections_.push_back(subjects_[i]->PropertyChanged().Subscribe(
        [form = ViewModel, i,
         choice = subjects_[i].get()](const platform::rx::PropertyChangeArgs&) {
          // The changed property is not checked: the flag is copied on any change, at the cost of
          // an occasional repeated write.
          form->SubjectSelection[i].Flag = choice->Flag.Get();
        }));
  }
  auto subjects = std::make_shared<ui::ListView>(ui::ListViewCachingStrategy::RetainElement);
  subjects->SetRowHeight(ItemRowHeight);
  subjects->SetSelectionMode(ui::ListViewSelectionMode::None);
  subjects->SetItemTemplate(ui::DataTemplate(SubjectCell));
  subjects->SetItems(ui::BoxItems(subjects_));
  // The same property is toggled by the switch of row 6, so that switch shows and hides the list.
  BindVisible(*subjects, "SubjectsEnabled");

  auto stack = std::make_shared<ui::StackLayout>();
  stack->SetOrientation(ui::StackOrientation::Vertical);
  stack->SetMargin(StackMargin);
  using enum LabelStyle;
  // The order of the Add calls is the order on screen. With HourWindowEnabled off, both captions
  // and pickers below disappear, while this title and row 0 stay, so the window can be switched on
  // again.
  stack->Add(StaticLabel(Title, &Texts::TimeWindowSectionText));
  stack->Add(row(Rows[0]));
  stack->Add(StaticLabel(Caption, &Texts::WindowStartCaptionText, "HourWindowEnabled"));
  stack->Add(ChoicePicker(Pickers[0], form));
  stack->Add(StaticLabel(Caption, &Texts::WindowEndCaptionText, "HourWindowEnabled"));
  stack->Add(ChoicePicker(Pickers[1], form));
  stack->Add(StaticLabel(Title, &Texts::MainSectionText));
  stack->Add(row(Rows[1]));
  stack->Add(row(Rows[2]));
  // Title and switch row follow FirstChoiceAllowed, caption and picker FirstChoiceEnabled, and the
  // note FirstChoiceSpecial. The section therefore vanishes completely only when all three are
  // false; the second channel is built the same way.
  stack->Add(StaticLabel(Title, &Texts::Channel1SectionText, "FirstChoiceAllowed"));
  stack->Add(row(Rows[3]));
  stack->Add(StaticLabel(Caption, &Texts::Channel1ChoiceCaptionText, "FirstChoiceEnabled"));
  stack->Add(ChoicePicker(Pickers[2], form));
  stack->Add(NoteFrame(Notes[0]));
  stack->Add(StaticLabel(Title, &Texts::Channel2SectionText, "SecondChoiceAllowed"));
  stack->Add(row(Rows[4]));
  stack->Add(row(Rows[5]));
  stack->Add(StaticLabel(Caption, &Texts::Channel2ChoiceCaptionText, "SecondChoiceEnabled"));
  stack->Add(ChoicePicker(Pickers[3], form));
  stack->Add(NoteFrame(Notes[1]));
  stack->Add(StaticLabel(Title, &Texts::ItemListSectionText));
  stack->Add(row(Rows[6]));
  stack->Add(StaticLabel(Caption, &Texts::ItemListCaptionText, "SubjectsEnabled"));
  stack->Add(subjects);
  stack->Add(StaticLabel(Title, &Texts::Channel3SectionText, "ExtraPermission"));
  stack->Add(row(Rows[7]));
  // The two closing lines have no visibility path and stay on screen whatever the switches say.
  stack->Add(FooterLine("FormTextOne", &Texts::LargeFormFooterFormat1));
  stack->Add(FooterLine("FormTextTwo", &Texts::LargeFormFooterFormat2));

  auto scroll = std::make_shared<ui::ScrollView>();
  scroll->SetContent(stack);
  SetContent(scroll);
}

}  // namespace velkaro
