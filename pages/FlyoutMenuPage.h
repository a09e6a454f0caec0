#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/MenuEntry.h"
#include "pages/MenuTargetRules.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Page.h"
#include "server/ICurrentContextService.h"
#include "server/records/RightsSet.h"
#include "viewmodels/TwoCommandViewModel.h"

namespace velkaro {

class RootFlyoutPage;

// The root page's menu: the workspace's name over the entries the current rights allow, rebuilt
// when the context changes. Choosing an entry opens its page on the root page's detail
// navigation, over the dashboard alone, or runs an account command. While shown it takes the
// pending notification target: every target returns the detail to the dashboard. Main thread.
class FlyoutMenuPage final : public platform::ui::ContentPage {
 public:
  using EntryList = platform::rx::ObservableList<std::shared_ptr<MenuEntry>>;

  // Made through its shared owner, since the entries' actions and the rebuilds hold it weakly.
  // Without a service or a context the user holds no rights.
  static std::shared_ptr<FlyoutMenuPage> Create(std::shared_ptr<ICurrentContextService> service);

  const std::shared_ptr<TwoCommandViewModel> ViewModel = std::make_shared<TwoCommandViewModel>();
  const std::shared_ptr<EntryList> Entries = std::make_shared<EntryList>();
  const std::shared_ptr<platform::ui::ListView> MenuList =
      std::make_shared<platform::ui::ListView>();
  const RightsSet& Rights() const { return *rights_; }
  // The service the menu was made with; the pages it opens get it too.
  const std::shared_ptr<ICurrentContextService>& ContextService() const { return service_; }

  // Refills the entries from the rights and the platform.
  void BuildMenu();

  // The root page's detail navigation back to the dashboard; the pushed page on it, animated.
  // They do nothing once that root page is no longer the main page: the page is dropped unshown.
  static platform::async::Task<> PopDetailToRootAsync(const std::weak_ptr<RootFlyoutPage>& root);
  static platform::async::Task<> PushDetailPageAsync(const std::weak_ptr<RootFlyoutPage>& root,
                                                     std::shared_ptr<platform::ui::Page> page);

  // The menu's actions. Those that navigate are ignored while another one is navigating, and
  // keep to the root page that held the menu when they started; errors are shown as the error
  // alert.
  void OpenRecordList();
  void OpenChartTabs();
  void RunServiceAction();
  void OpenTableForm();
  void OpenFeatureFlagPage();
  // The account commands report their own errors.
  void RunFirstCommand();
  void ConfirmSecondCommand();
  // Any target but none returns the detail to the dashboard; the system alerts' target is the
  // menu's: it opens the launcher and is cleared once the launcher has started. When each is
  // carried out, kept or left follows MenuTargetRules.
  void OnNotificationTarget(const std::optional<std::string>& target);

  // The launcher's top level, read on a worker while the loading page is shown modally; the
  // loading page goes in every outcome.
  void OpenLauncherList();

  // The command list and the search, under their group entry. The group entry shows or hides
  // them, finding them by their captions in the texts' current culture.
  void OpenCommandList();
  void OpenSearchPage();
  void ToggleSubEntries();
  bool SubEntriesShown() const { return subEntriesShown_; }

 protected:
  void OnAppearing() override;
  void OnDisappearing() override;

 private:
  using Opener = platform::async::Task<std::shared_ptr<platform::ui::Page>> (*)(
      std::shared_ptr<FlyoutMenuPage>);

  explicit FlyoutMenuPage(std::shared_ptr<ICurrentContextService> service);

  void BuildLayout();
  void Connect();
  void ReadRights();
  void AddEntry(std::string title, std::string_view icon, void (FlyoutMenuPage::*action)());
  std::shared_ptr<MenuEntry> MakeEntry(std::string title, std::string_view icon,
                                       void (FlyoutMenuPage::*action)());
  void AddCommandEntries();
  std::vector<std::shared_ptr<MenuEntry>> MakeSubEntries();
  void OnMenuSelection(const platform::ui::ItemSelectedArgs& args);
  void Open(std::optional<RightId> right, Opener opener, std::string origin);
  std::weak_ptr<FlyoutMenuPage> Weak();

  static platform::async::Task<> Navigate(std::weak_ptr<FlyoutMenuPage> weak, Opener opener,
                                          std::string origin);
  static platform::async::Task<> AskSecondCommand(std::weak_ptr<FlyoutMenuPage> weak);
  static platform::async::Task<> HandleTarget(std::weak_ptr<FlyoutMenuPage> weak,
                                              std::string target);

  static platform::async::Task<std::shared_ptr<platform::ui::Page>> LauncherList(
      std::shared_ptr<FlyoutMenuPage> page);

  const std::shared_ptr<ICurrentContextService> service_;
  std::shared_ptr<const RightsSet> rights_;
  bool navigating_ = false;
  MenuTargetRules targets_;
  bool subEntriesShown_ = false;
  platform::core::Connection contextChanged_;
  platform::core::Connection selection_;
  platform::core::Connection notificationTarget_;
};

}  // namespace velkaro
