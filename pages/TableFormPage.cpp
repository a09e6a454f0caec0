/*
 * Builds a settings table over one view model: app and account rows, a unit picker, a button for
 * the notification form and a section of parameters. Create lays out the table first, because
 * FollowOption selects an index among the picker items that BuildLayout sets. The info rows are
 * bound and follow the view model, while the parameter rows are filled once as plain text. A press
 * of the button runs the view model's NoOpCommand, whose result leads through the opening gate to
 * OpenNotificationSettings.
 */
#include "pages/TableFormPage.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pages/LargeFormPage.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "platform/rx/Unit.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/NavigationPage.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;
using Texts = TextResourceSet1;
using TextGetter = std::optional<std::string> (*)();

namespace {

constexpr std::string_view OpenOrigin = "TableFormPage.OpenNotificationSettings";
constexpr double InfoCellHeight = 80.0;
constexpr int NameLines = 1;
const ui::Thickness FormCellPadding(10, 5, 5, 5);
// The name takes four parts of the width and the value one: before any column spacing, 300 splits
// into 240 and 60.
const ui::GridLength NameColumn = ui::GridLength::Star(4);
const ui::GridLength ValueColumn = ui::GridLength::Star(1);

// The text is read once, when the label is made; a missing one leaves the caption empty.
std::shared_ptr<ui::Label> Caption(TextGetter text) {
  auto label = std::make_shared<ui::Label>();
  label->SetText(text().value_or(""));
  label->SetTextColor(RoleValues::TableTitleColour);
  label->SetLineBreakMode(ui::LineBreakMode::WordWrap);
  return label;
}

// The two star rows share the height equally. In an 80-high info cell, 5 of padding above and
// below leaves 70, so 35 a row before any row spacing.
std::shared_ptr<ui::Grid> InfoGrid() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(FormCellPadding);
  grid->SetRowDefinitions({ui::GridLength::Star(), ui::GridLength::Star()});
  return grid;
}

std::shared_ptr<ui::ViewCell> InfoCell(std::shared_ptr<ui::View> view) {
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetHeight(InfoCellHeight);
  cell->SetView(std::move(view));
  return cell;
}

// A caption over a value bound to the view model.
std::shared_ptr<ui::ViewCell> InfoRow(TextGetter caption, const char* path) {
  auto grid = InfoGrid();
  grid->Add(Caption(caption), 0, 0);
  auto value = std::make_shared<ui::Label>();
  value->SetTextColor(RoleValues::TableValueColour);
  value->SetBinding(ui::Label::TextProperty, ui::Binding{path});
  // The column comes before the row in Add, so 0, 1 is the second row, under the caption.
  grid->Add(value, 0, 1);
  return InfoCell(grid);
}

std::shared_ptr<ui::TableSection> Section(TextGetter title) {
  return std::make_shared<ui::TableSection>(title().value_or(""));
}

std::shared_ptr<ui::ViewCell> GroupHeader(const std::string& header) {
  auto label = std::make_shared<ui::Label>();
  label->SetText(header);
  label->SetTextColor(RoleValues::TableValueColour);
  label->SetFontAttributes(ui::FontAttributes::Bold);
  auto view = std::make_shared<ui::ContentView>();
  view->SetPadding(FormCellPadding);
  view->SetContent(label);
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(view);
  return cell;
}

// Sets no cell height, unlike the info cells, and so relies on the table allowing uneven rows.
std::shared_ptr<ui::ViewCell> EntryRow(const ParameterEntry& entry) {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(FormCellPadding);
  grid->SetColumnDefinitions({NameColumn, ValueColumn});
  grid->SetRowDefinitions({ui::GridLength::Star()});
  auto name = std::make_shared<ui::Label>();
  name->SetText(entry.Label);
  name->SetTextColor(RoleValues::TableTitleColour);
  // Limited to one line, so a long name does not make the row taller.
  name->SetMaxLines(NameLines);
  name->SetLineBreakMode(ui::LineBreakMode::WordWrap);
  grid->Add(name, 0, 0);
  auto value = std::make_shared<ui::Label>();
  // A copied text, not a binding: a later change to the entry does not reach the row.
  value->SetText(entry.Value);
  value->SetTextColor(RoleValues::TableValueColour);
  grid->Add(value, 1, 0);
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

// The view model's initialiser reads service, so it must run before service is moved into
// service_; initialisers run in the order in which the members are declared. Without a service or
// a current context the view model starts from a default RightsSet.
TableFormPage::TableFormPage(std::shared_ptr<ICurrentContextService> service)
    : ViewModel(ParameterSettingsViewModel::Create([&service] {
        const auto context = service ? service->Current() : nullptr;
        return context ? *context : RightsSet{};
      }())),
      service_(std::move(service)) {}

std::shared_ptr<TableFormPage> TableFormPage::Create(
    std::shared_ptr<ICurrentContextService> service) {
  std::shared_ptr<TableFormPage> page(new TableFormPage(std::move(service)));
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  page->FillParameters();
  page->FollowOption();
  // The handler holds the page weakly because the page keeps the connection itself; a strong
  // pointer would make the page own itself.
  page->connections_.push_back(page->ViewModel->NoOpCommand()->Results().Subscribe(
      [weak = std::weak_ptr(page)](const platform::rx::Unit&) {
        const auto self = weak.lock();
        if (!self) return;
        self->opening_.OpenDetached([&] { return OpenNotificationSettings(weak); },
                                    std::string(OpenOrigin));
      }));
  return page;
}

void TableFormPage::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding{"Title"});

  auto app = Section(&Texts::TableFormFirstSectionText);
  app->Add(InfoRow(&Texts::TableFormFirstCaptionText, "Subtitle"));

  auto account = Section(&Texts::TableFormSecondSectionText);
  account->Add(InfoRow(&Texts::TableFormSecondCaptionText, "ServerAddress"));
  account->Add(InfoRow(&Texts::TableFormThirdCaptionText, "UserText"));
  auto unit = InfoGrid();
  unit->Add(Caption(&Texts::TableFormFourthCaptionText), 0, 0);
  OptionPicker->SetTitle(Texts::TableFormFourthCaptionText().value_or(""));
  // The two units are fixed when the view model is made.
  std::vector<platform::core::Value> units;
  // The order matters: FollowOption treats index 1 as Fahrenheit and index 0 as the other unit.
  for (const auto& name : ViewModel->TemperatureUnits.Get()) units.emplace_back(name);
  OptionPicker->SetItems(std::move(units));
  unit->Add(OptionPicker, 0, 1, 1, 2);
  account->Add(InfoCell(unit));

  auto notifications = Section(&Texts::TableFormThirdSectionText);
  auto open = std::make_shared<ui::Button>();
  open->SetText(Texts::NotificationSettingsButtonText().value_or(""));
  open->SetBinding(ui::Button::CommandProperty, ui::Binding{"NoOpCommand"});
  auto openGrid = std::make_shared<ui::Grid>();
  openGrid->SetPadding(FormCellPadding);
  openGrid->Add(open, 0, 0);
  notifications->Add(InfoCell(openGrid));

  ParameterSection->SetTitle(Texts::TableFormFourthSectionText().value_or(""));

  auto table = std::make_shared<ui::TableView>();
  table->SetIntent(ui::TableIntent::Data);
  table->SetHasUnevenRows(true);
  table->Add(app);
  table->Add(account);
  table->Add(notifications);
  // Added while it has only its title; FillParameters puts the rows in afterwards.
  table->Add(ParameterSection);
  SetContent(table);
  OptionPicker->RegisterName("OptionPicker");
}

void TableFormPage::FillParameters() {
  // The type is qualified because the page's member of the same name hides it here.
  for (const velkaro::ParameterSection& group : ViewModel->Sections()) {
    ParameterSection->Add(GroupHeader(group.Header));
    for (const ParameterEntry& entry : group.Entries) ParameterSection->Add(EntryRow(entry));
  }
}

// The stored unit may arrive after the page is made; the picker follows it, and only a choice
// in the picker sets the unit.
void TableFormPage::FollowOption() {
  // Selected before the handler below is subscribed, so this first selection is not written back
  // to the view model.
  OptionPicker->SetSelectedIndex(ViewModel->UseFahrenheit.Get() ? 1 : 0);
  connections_.push_back(
      OptionPicker->SelectedIndexChanged().Subscribe([this](const ui::SelectedIndexChangedArgs&) {
        const int index = OptionPicker->SelectedIndex();
        // Index 0 stores false and 1 stores true; any other index, as when nothing is selected,
        // leaves the unit unchanged.
        if (index == 0 || index == 1) ViewModel->UseFahrenheit.Set(index == 1);
      }));
  connections_.push_back(
      ViewModel->PropertyChanged().Subscribe([this](const platform::rx::PropertyChangeArgs& args) {
        if (args.PropertyName != "UseFahrenheit") return;
        // When the change came from the picker itself, this sets the index it already has:
        // choosing 1 stores true, which gives 1 again.
        OptionPicker->SetSelectedIndex(ViewModel->UseFahrenheit.Get() ? 1 : 0);
      }));
}

// The result comes a turn after the tap. A form that has left its navigation by then, popped by a
// notification target, or whose navigation a new main page hides, opens nothing: the pushed form
// would not be seen, and without a navigation the push fails.
platform::async::Task<> TableFormPage::OpenNotificationSettings(std::weak_ptr<TableFormPage> page) {
  // The strong pointer keeps the form alive through the push and a possible report.
  auto self = page.lock();
  // The cast gives null for a missing parent as well as for one that is no navigation page, so a
  // single test covers both.
  const auto* navigation = self ? dynamic_cast<const ui::NavigationPage*>(self->Parent()) : nullptr;
  if (!navigation || !navigation->IsShown()) co_return;
  // Filled in the handler and reported after it, since co_await may not appear in a catch block.
  std::exception_ptr failure;
  try {
    co_await self->GetNavigation().Push(std::make_shared<LargeFormPage>(self->service_));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) co_await PageErrors::Report(failure, std::string(OpenOrigin), self);
}

}  // namespace velkaro
