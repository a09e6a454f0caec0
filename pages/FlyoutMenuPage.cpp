/*
 * Shows the app's menu, built from the current rights, and carries out what is chosen there. A
 * selected entry runs its action, and most actions go through Open, which checks the right and
 * starts Navigate; that pops the detail side to its root, awaits the opener and pushes the page it
 * returns. Notification targets take the same road through HandleTarget. Both share navigating_,
 * which admits one navigation at a time, and after each wait they look again whether the menu and
 * its root page are still current. Background work reaches the page by posting to the main loop.
 */
#include "pages/FlyoutMenuPage.h"

#include <exception>
#include <string_view>
#include <utility>

#include "pages/CellListPageB.h"
#include "pages/CurrentRootPage.h"
#include "pages/FeatureFlagPage.h"
#include "pages/LauncherListPage.h"
#include "pages/LoadingPage.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/RootFlyoutPage.h"
#include "pages/SimpleListPage.h"
#include "pages/TabContainerPage.h"
#include "pages/TemplatedGridListPage.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/DataTrigger.h"
#include "platform/ui/Device.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PropertyBoxing.h"
#include "platform/ui/RecordBinding.h"
#include "platform/ui/StackLayout.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/records/RightId.h"
#include "util/CreateTimedPage.h"
#include "util/CurrentContextPageFactory.h"
#include "util/INotificationTargetSource.h"
#include "util/NotificationActions.h"
#include "viewmodels/CommandListViewModel.h"
#include "viewmodels/FeatureFlagViewModel.h"
#include "viewmodels/IFormActionService.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/StoreQueryViewModel.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;
using PagePtr = std::shared_ptr<ui::Page>;

namespace {

const ui::Thickness MenuCellPadding(5, 10, 5, 10);
// Only the left side is set, so a sub-entry's title starts 20 units further in while its icon
// column stays in line.
const ui::Thickness SubEntryMargin(20, 0, 0, 0);

// Where an action's failure is shown: nowhere once its root page was replaced, as the next root
// page's user did not start it.
PagePtr AlertPage(const std::weak_ptr<FlyoutMenuPage>& weak,
                  const std::weak_ptr<RootFlyoutPage>& root) {
  if (!IsCurrentRootPage(root)) return nullptr;
  return weak.lock();
}

std::shared_ptr<ui::Cell> MenuEntryCell() {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(MenuCellPadding);
  grid->SetColumnDefinitions({RoleValues::MenuIconColumn, RoleValues::MenuTitleColumn});

  auto image = std::make_shared<ui::Image>();
  image->SetBinding(ui::Image::SourceProperty, ui::Binding{"Icon"});
  grid->Add(image, 0, 0);

  auto title = std::make_shared<ui::Label>();
  title->SetVerticalOptions(RoleValues::MenuTextOptions);
  title->SetBinding(ui::Label::TextProperty, ui::Binding{"Title"});
  // The margin applies only while IsSubEntry is true, so one template serves both levels of the
  // menu.
  auto indent = std::make_shared<ui::DataTrigger>(ui::Binding{"IsSubEntry"}, true);
  indent->Add(ui::View::MarginProperty, ui::Box(SubEntryMargin));
  title->AddTrigger(std::move(indent));
  grid->Add(title, 1, 0);

  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

// The command runs on the main thread, whatever thread the answer arrives on.
void RunSecondCommandLater(std::weak_ptr<FlyoutMenuPage> weak) {
  // The page is looked up when the posted call runs, not when it is posted; if the page has gone
  // by then, the command isn't executed.
  platform::async::MainLoop::Instance().Post([weak = std::move(weak)] {
    if (const auto page = weak.lock()) page->ViewModel->SecondCommand->Execute().Launch();
  });
}

// The page argument goes unused here, but Navigate passes it to every opener, so the openers share
// this signature.
Task<PagePtr> RecordList(std::shared_ptr<FlyoutMenuPage>) {
  return Task<PagePtr>::FromResult(CellListPageB::Create());
}

Task<PagePtr> ChartTabs(std::shared_ptr<FlyoutMenuPage>) {
  return Task<PagePtr>::FromResult(TabContainerPage::Create());
}

Task<PagePtr> TableForm(std::shared_ptr<FlyoutMenuPage>) {
  // The factory supplies the task itself, so Navigate may have to wait here, unlike with the
  // openers that return a finished result.
  return CurrentContextPageFactory::Instance().CreatePage();
}

// The service reports its own outcome; nobody waits for it, and no page opens.
Task<PagePtr> ServiceAction(std::shared_ptr<FlyoutMenuPage>) {
  const auto service = platform::locator::Locator::Current().GetService<IFormActionService>();
  if (service) service->RunDefault();
  // A null page tells Navigate that there is nothing to push. The pop to the root has happened by
  // then all the same.
  return Task<PagePtr>::FromResult(nullptr);
}

Task<PagePtr> FeatureFlags(std::shared_ptr<FlyoutMenuPage> page) {
  return Task<PagePtr>::FromResult(std::make_shared<FeatureFlagPage>(page->ContextService()));
}

}  // namespace

FlyoutMenuPage::FlyoutMenuPage(std::shared_ptr<ICurrentContextService> service)
    : service_(std::move(service)) {}

// The steps depend on each other: Connect and BuildMenu take weak references, which need the
// shared owner made here, and BuildMenu reads the rights without a null check, so ReadRights has
// to come before it.
std::shared_ptr<FlyoutMenuPage> FlyoutMenuPage::Create(
    std::shared_ptr<ICurrentContextService> service) {
  std::shared_ptr<FlyoutMenuPage> page(new FlyoutMenuPage(std::move(service)));
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  page->ReadRights();
  page->Connect();
  page->BuildMenu();
  return page;
}

// Needs a shared pointer that already owns the page, so it can't be called from the constructor.
std::weak_ptr<FlyoutMenuPage> FlyoutMenuPage::Weak() {
  return std::static_pointer_cast<FlyoutMenuPage>(shared_from_this());
}

void FlyoutMenuPage::BuildLayout() {
  ui::RegisterRecordType<MenuEntry>();
  ui::RegisterCollectionType<EntryList>();
  SetTitle(Text(&TextResourceSet1::MenuTitleText));
  SetIconImageSource(ui::ImageSource::FromFile(std::string(ImageNames::Menu)));
  SetPadding(ui::Device::OnPlatform(RoleValues::MenuPaddingIOS, RoleValues::MenuPadding));

  auto caption = std::make_shared<ui::Label>();
  caption->SetBinding(ui::Label::TextProperty, ui::Binding{"DisplayName"});
  caption->SetFontSize(RoleValues::FormTitleSize);
  caption->SetHorizontalOptions(RoleValues::MenuTextOptions);

  MenuList->SetItemTemplate(ui::DataTemplate(MenuEntryCell));
  // The list is given this collection once. Later changes clear, insert into or remove from the
  // same collection; replacing it would leave the list on the old one.
  MenuList->SetItemsSource(Entries);

  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(caption);
  stack->Add(MenuList);
  SetContent(stack);
  MenuList->RegisterName("MenuList");
}

// Context changes come on pool threads; the rebuild waits for the main thread and is dropped
// once the page has gone.
void FlyoutMenuPage::Connect() {
  // Without a service nothing announces a change, and the menu stays as Create built it.
  if (service_) {
    contextChanged_ =
        service_->ContextChanged().Subscribe([weak = Weak()](const platform::core::EventArgs&) {
          platform::async::MainLoop::Instance().Post([weak] {
            if (const auto page = weak.lock()) {
              page->ReadRights();
              page->BuildMenu();
            }
          });
        });
  }
  selection_ = MenuList->ItemSelected().Subscribe(
      [this](const ui::ItemSelectedArgs& args) { OnMenuSelection(args); });
}

// Afterwards rights_ is never null, which BuildMenu, MakeSubEntries and Open rely on. Without a
// service or a current context, a default RightsSet takes its place.
void FlyoutMenuPage::ReadRights() {
  rights_ = service_ ? service_->Current() : nullptr;
  if (!rights_) rights_ = std::make_shared<const RightsSet>();
}

std::shared_ptr<MenuEntry> FlyoutMenuPage::MakeEntry(std::string title, std::string_view icon,
                                                     void (FlyoutMenuPage::*action)()) {
  auto entry = std::make_shared<MenuEntry>();
  entry->Title = std::move(title);
  entry->Icon = std::string(icon);
  // The page owns the entries, so a strong reference in the action would form a cycle and keep the
  // page alive. With the weak one, an action left over after the page has gone does nothing.
  entry->Action = [weak = Weak(), action] {
    if (const auto page = weak.lock()) ((*page).*action)();
  };
  return entry;
}

void FlyoutMenuPage::AddEntry(std::string title, std::string_view icon,
                              void (FlyoutMenuPage::*action)()) {
  Entries->Add(MakeEntry(std::move(title), icon, action));
}

// Starts from an empty list each time, so it can be called after any change of rights. With the
// record list right alone, the menu has five entries: the record list and the four at the end that
// need no right.
void FlyoutMenuPage::BuildMenu() {
  Entries->Clear();
  AddCommandEntries();
  if (rights_->HasRight(RightId::RecordList)) {
    AddEntry(Text(&TextResourceSet1::MenuRecordListText), ImageNames::MenuList,
             &FlyoutMenuPage::OpenRecordList);
  }
  if (rights_->HasRight(RightId::Charts)) {
    AddEntry(Text(&TextResourceSet1::MenuChartText), IconNames::Chart,
             &FlyoutMenuPage::OpenChartTabs);
  }
  if (rights_->HasRight(RightId::Launcher)) {
    AddEntry(Text(&TextResourceSet1::MenuLauncherText), ImageNames::MenuLauncher,
             &FlyoutMenuPage::OpenLauncherList);
  }
  // The right alone is not enough: on a platform other than Android the entry is left out.
  if (rights_->HasRight(RightId::ServiceAction) &&
      ui::Device::RuntimePlatform() == ui::Device::kAndroid) {
    AddEntry(Text(&TextResourceSet1::MenuServiceActionText), ImageNames::Search,
             &FlyoutMenuPage::RunServiceAction);
  }
  AddEntry(Text(&TextResourceSet3::SettingsTitleText), IconNames::Settings,
           &FlyoutMenuPage::OpenTableForm);
  AddEntry(Text(&TextResourceSet3::FeatureFlagTitleText), FeatureFlagViewModel::IconName,
           &FlyoutMenuPage::OpenFeatureFlagPage);
  AddEntry(Text(&TextResourceSet1::MenuFirstCommandText), ImageNames::Workspace,
           &FlyoutMenuPage::RunFirstCommand);
  AddEntry(Text(&TextResourceSet1::CellListToolbarText), ImageNames::SignOut,
           &FlyoutMenuPage::ConfirmSecondCommand);
}

// The command list and the search, under their group entry.

namespace {

// Has to name the same rights that MakeSubEntries checks. A right missing here would hide its
// sub-entry along with the group, and one too many would show a group that opens to nothing.
constexpr RightId CommandRights[] = {RightId::CommandList, RightId::CommandSearch};

Task<PagePtr> CommandList(std::shared_ptr<FlyoutMenuPage>) {
  // The helper gets two functions, one that makes the view model and one that makes the page,
  // instead of finished objects.
  return Task<PagePtr>::FromResult(CreateTimedPage<CommandListViewModel, SimpleListPage>(
      [] { return std::make_shared<CommandListViewModel>(); }, &SimpleListPage::Create));
}

Task<PagePtr> SearchPage(std::shared_ptr<FlyoutMenuPage>) {
  return Task<PagePtr>::FromResult(CreateTimedPage<HelperPropertyViewModel, TemplatedGridListPage>(
      [] { return std::make_shared<HelperPropertyViewModel>(); }, &TemplatedGridListPage::Create));
}

}  // namespace

// The sub-entries the rights allow, in menu order.
std::vector<std::shared_ptr<MenuEntry>> FlyoutMenuPage::MakeSubEntries() {
  std::vector<std::shared_ptr<MenuEntry>> entries;
  if (rights_->HasRight(RightId::CommandList)) {
    entries.push_back(MakeEntry(Text(&TextResourceSet3::AssignEventKeyCaption), "",
                                &FlyoutMenuPage::OpenCommandList));
  }
  if (rights_->HasRight(RightId::CommandSearch)) {
    entries.push_back(
        MakeEntry(Text(&TextResourceSet3::SearchListCaption), "", &FlyoutMenuPage::OpenSearchPage));
  }
  // The flag is what indents the title in MenuEntryCell. MakeEntry leaves it alone because
  // top-level entries are made there too.
  for (const auto& entry : entries) entry->IsSubEntry = true;
  return entries;
}

void FlyoutMenuPage::AddCommandEntries() {
  // With neither right there is no group entry, and so no way to open an empty group.
  if (!rights_->HasAnyRight(CommandRights)) return;
  AddEntry(Text(&TextResourceSet1::MenuGroupText), ImageNames::MenuCommands,
           &FlyoutMenuPage::ToggleSubEntries);
  // The flag outlives a rebuild, so a group that was open before the rights changed is open again
  // afterwards, with the sub-entries now allowed.
  if (!subEntriesShown_) return;
  for (auto& entry : MakeSubEntries()) Entries->Add(std::move(entry));
}

// The entries are found by their captions: a menu built in another culture is left as it is.
void FlyoutMenuPage::ToggleSubEntries() {
  // Gives the first entry whose title matches exactly, or nothing. The callers skip their step in
  // that case.
  const auto indexOf = [this](const std::string& title) -> std::optional<std::size_t> {
    const auto& items = Entries->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->Title == title) return i;
    }
    return std::nullopt;
  };
  if (!subEntriesShown_) {
    if (const auto group = indexOf(Text(&TextResourceSet1::MenuGroupText))) {
      // The sub-entries go in directly after the group, and the rising index keeps their order.
      // With the group at index 0 and both rights held, they land at 1 and 2, and an entry that
      // stood at 1 moves to 3.
      std::size_t next = *group + 1;
      for (auto& entry : MakeSubEntries()) Entries->Insert(next++, std::move(entry));
    }
  } else {
    // The index is searched anew for each caption, because removing the first entry shifts the
    // ones behind it. A sub-entry that was left out for want of its right isn't found and is
    // passed over.
    for (const auto getter :
         {&TextResourceSet3::AssignEventKeyCaption, &TextResourceSet3::SearchListCaption}) {
      if (const auto index = indexOf(Text(getter))) Entries->RemoveAt(*index);
    }
  }
  // BuildMenu reads this flag too, so it has to change along with the visible entries.
  subEntriesShown_ = !subEntriesShown_;
}

void FlyoutMenuPage::OpenCommandList() {
  Open(RightId::CommandList, &CommandList, "FlyoutMenuPage.OpenCommandList");
}

void FlyoutMenuPage::OpenSearchPage() {
  Open(RightId::CommandSearch, &SearchPage, "FlyoutMenuPage.OpenSearchPage");
}

// No entry stays selected, whatever was chosen; clearing the selection comes back here without
// an item, and then does nothing.
void FlyoutMenuPage::OnMenuSelection(const ui::ItemSelectedArgs& args) {
  if (args.SelectedItem.Is<std::shared_ptr<MenuEntry>>()) {
    // This copy keeps the entry alive while its action runs, even if the action changes the list
    // the entry came from.
    const auto entry = args.SelectedItem.As<std::shared_ptr<MenuEntry>>();
    if (entry->Action) entry->Action();
  }
  MenuList->SetSelectedItem(platform::core::Value());
}

void FlyoutMenuPage::OnAppearing() {
  ContentPage::OnAppearing();
  if (auto* source = CurrentNotificationTargetSource()) {
    // Targets come on the thread that publishes them; the navigation is touched on the main one.
    notificationTarget_ = source->PendingNotificationAction().Subscribe(
        [weak = Weak()](const std::optional<std::string>& target) {
          platform::async::MainLoop::Instance().Post([weak, target] {
            if (const auto page = weak.lock()) page->OnNotificationTarget(target);
          });
        });
  }
}

void FlyoutMenuPage::OnDisappearing() {
  ContentPage::OnDisappearing();
  // The page listens only between appearing and disappearing. A target posted just before this can
  // still arrive afterwards, which is why OnNotificationTarget passes on whether the page is
  // shown.
  notificationTarget_.Disconnect();
}

Task<> FlyoutMenuPage::PopDetailToRootAsync(const std::weak_ptr<RootFlyoutPage>& root) {
  // A root page that has been replaced, or was never there, counts as done without an error, so
  // the caller goes on to its own check.
  if (!IsCurrentRootPage(root)) return Task<>::Completed();
  return root.lock()->DetailNavigation().StackNavigation().PopToRoot();
}

Task<> FlyoutMenuPage::PushDetailPageAsync(const std::weak_ptr<RootFlyoutPage>& root,
                                           PagePtr page) {
  // Checked again because the opener may have waited a long time since the pop, and the main page
  // may have changed meanwhile.
  if (!IsCurrentRootPage(root)) return Task<>::Completed();
  return root.lock()->DetailNavigation().StackNavigation().Push(std::move(page), true);
}

void FlyoutMenuPage::Open(std::optional<RightId> right, Opener opener, std::string origin) {
  // The menu can be older than the rights.
  if (right && !rights_->HasRight(*right)) return;
  // A request during a running navigation is dropped, not queued, so the user has to tap again.
  // Notification targets differ: targets_ can keep one for later.
  if (navigating_) return;
  platform::async::Detach(Navigate(Weak(), opener, origin), origin);
}

void FlyoutMenuPage::OpenRecordList() {
  Open(RightId::RecordList, &RecordList, "FlyoutMenuPage.OpenRecordList");
}

void FlyoutMenuPage::OpenChartTabs() {
  Open(RightId::Charts, &ChartTabs, "FlyoutMenuPage.OpenChartTabs");
}

void FlyoutMenuPage::OpenTableForm() {
  // No right is named, so only a running navigation can stop this one; the menu likewise shows the
  // entry to everyone.
  Open(std::nullopt, &TableForm, "FlyoutMenuPage.OpenTableForm");
}

void FlyoutMenuPage::OpenFeatureFlagPage() {
  Open(std::nullopt, &FeatureFlags, "FlyoutMenuPage.OpenFeatureFlagPage");
}

void FlyoutMenuPage::RunServiceAction() {
  Open(RightId::ServiceAction, &ServiceAction, "FlyoutMenuPage.RunServiceAction");
}

// One navigation at a time: two quick taps would interleave the pop and the push. A page opened
// for a root page that is no longer the main page, made with its menu's context and rights, is
// dropped unshown, and a failure is only logged. The root page is held weakly, so that a
// replaced one goes with its session while the opener waits.
Task<> FlyoutMenuPage::Navigate(std::weak_ptr<FlyoutMenuPage> weak, Opener opener,
                                std::string origin) {
  // C++ allows no co_await inside a catch block, so the exception is carried out in this variable
  // and reported at the end.
  std::exception_ptr failure;
  std::weak_ptr<RootFlyoutPage> root;
  if (const auto current = CurrentRootPage()) {
    // The menu is closed before the first wait, so it doesn't cover the detail side while the
    // pages change.
    current->SetIsPresented(false);
    root = current;
  }
  if (const auto page = weak.lock()) page->navigating_ = true;
  try {
    // Popping first puts the new page directly above the root, so that going back from it leads
    // there and not to the page opened before.
    co_await PopDetailToRootAsync(root);
    PagePtr opened;
    // Both conditions can have changed during the pop. If either fails, the opener isn't called
    // and no page is made in vain.
    if (const auto page = weak.lock(); page && IsCurrentRootPage(root)) {
      opened = co_await opener(page);
    }
    if (opened) co_await PushDetailPageAsync(root, std::move(opened));
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached after success and failure alike, since the catch above lets nothing through; a flag
  // left set would block every later navigation. It is cleared before the kept target is handed
  // on, because OnNotificationTarget passes the flag to the target rules.
  if (const auto page = weak.lock()) {
    page->navigating_ = false;
    page->OnNotificationTarget(page->targets_.TakeKept());
  }
  if (failure) {
    co_await PageErrors::Report(failure, std::move(origin), AlertPage(weak, root));
  }
}

// Runs at once, while the second command first asks the user.
void FlyoutMenuPage::RunFirstCommand() { ViewModel->FirstCommand->Execute().Launch(); }

void FlyoutMenuPage::ConfirmSecondCommand() {
  platform::async::Detach(AskSecondCommand(Weak()), "FlyoutMenuPage.ConfirmSecondCommand");
}

Task<> FlyoutMenuPage::AskSecondCommand(std::weak_ptr<FlyoutMenuPage> weak) {
  std::exception_ptr failure;
  try {
    // Stays false when the page has gone before the question could be put, so the command runs
    // only after an actual yes.
    bool accepted = false;
    if (const auto page = weak.lock()) {
      accepted = co_await page->DisplayAlert(
          Text(&TextResourceSet1::SecondCommandConfirmTitleText),
          Text(&TextResourceSet1::SecondCommandConfirmMessageText),
          Text(&TextResourceSet1::YesText), Text(&TextResourceSet1::NoText));
    }
    if (accepted) RunSecondCommandLater(weak);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "FlyoutMenuPage.ConfirmSecondCommand", weak.lock());
  }
}

// A shown menu's root page is the main page, the one its actions keep to.
void FlyoutMenuPage::OnNotificationTarget(const std::optional<std::string>& target) {
  // The target is dereferenced below only after CarryOut, so the rules must never answer that for
  // an absent target. One can come in from the source and from Navigate, which passes on whatever
  // was kept.
  if (targets_.Arrive(target, navigating_, IsShown()) != MenuTargetRules::Step::CarryOut) return;
  platform::async::Detach(HandleTarget(Weak(), *target), "FlyoutMenuPage.OnNotificationTarget");
}

// After the pop the menu counts as shown while the root page it started on is the main page.
Task<> FlyoutMenuPage::HandleTarget(std::weak_ptr<FlyoutMenuPage> weak, std::string target) {
  std::exception_ptr failure;
  // Remembered before the wait, so that a main page replaced during the pop is noticed afterwards.
  const std::weak_ptr<RootFlyoutPage> root = CurrentRootPage();
  try {
    co_await PopDetailToRootAsync(root);
    const auto page = weak.lock();
    // Any other target ends with the pop to the root. The test also comes before Popped, so the
    // rules are asked only about a target that this menu opens.
    if (page && target == NotificationActions::System.Target &&
        page->targets_.Popped(target, page->navigating_, IsCurrentRootPage(root)) ==
            MenuTargetRules::Step::CarryOut) {
      // Goes through Open like a tap on the entry, so the launcher right and the running
      // navigation are checked here as well.
      page->OpenLauncherList();
      // An empty target is published once this one has been acted on. A menu that is still
      // listening receives it too, as an absent target.
      if (auto* source = CurrentNotificationTargetSource())
        source->PendingNotificationAction().OnNext(std::nullopt);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "FlyoutMenuPage.OnNotificationTarget",
                                AlertPage(weak, root));
  }
}

void FlyoutMenuPage::OpenLauncherList() {
  Open(RightId::Launcher, &FlyoutMenuPage::LauncherList, "FlyoutMenuPage.OpenLauncherList");
}

// The loading page goes before a failure of the load goes on, so it never stays up. Only the
// loading page itself is popped: a new main page drops it with the modal stack.
Task<PagePtr> FlyoutMenuPage::LauncherList(std::shared_ptr<FlyoutMenuPage> page) {
  auto* application = ui::Application::Current();
  // With no application there is nowhere to show the loading page; the null result makes Navigate
  // push nothing.
  if (!application) co_return nullptr;
  const auto service = page->service_;
  const PagePtr loading = LoadingPage::Create();
  // Awaited before the load starts, so the loading page is up while the model is being made.
  co_await application->AppNavigation().PushModal(loading, true);
  std::shared_ptr<StoreQueryViewModel> model;
  std::exception_ptr failure;
  try {
    // Made on a pool thread so that the main thread stays free meanwhile. A failure is kept rather
    // than thrown on, because the loading page has to be taken down first.
    model = co_await platform::async::RunOnThreadPool([] { return StoreQueryViewModel::Create(); });
  } catch (...) {
    failure = std::current_exception();
  }
  // The application is asked for again instead of reusing the earlier pointer, which may no longer
  // be current after the wait.
  if (auto* current = ui::Application::Current()) {
    const auto& modal = current->ModalStack();
    if (!modal.empty() && modal.back() == loading) co_await current->AppNavigation().PopModal(true);
  }
  // Goes up to Navigate, which catches it, clears its flag and reports it.
  if (failure) std::rethrow_exception(failure);
  co_return LauncherListPage::Create(std::move(model), service);
}

}  // namespace velkaro
