#pragma once

#include <memory>

#include "pages/OpeningGate.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SearchBar.h"
#include "server/ICurrentContextService.h"
#include "viewmodels/StoreQueryViewModel.h"

namespace velkaro {

// One level of the launcher: the stored events its view model lists, filtered by the search bar
// that the toolbar item shows and hides. Tapping an entity event opens the entity's tab page
// over the entities of this level, a note does nothing, any other event opens the level of its
// children over the same events. Main thread.
class LauncherListPage final : public platform::ui::ContentPage {
 public:
  static constexpr const char* FilterName = "LauncherFilterBar";
  static constexpr const char* ListName = "LauncherList";
  static constexpr double FilterHeight = 40;

  // Made through its shared owner, since its handlers hold it weakly. Without a service the tab
  // pages it opens grant no rights.
  static std::shared_ptr<LauncherListPage> Create(
      std::shared_ptr<StoreQueryViewModel> viewModel,
      std::shared_ptr<ICurrentContextService> contextService);

  const std::shared_ptr<ICurrentContextService> ContextService;
  const std::shared_ptr<StoreQueryViewModel> ViewModel;
  const std::shared_ptr<platform::ui::SearchBar> LauncherFilterBar =
      std::make_shared<platform::ui::SearchBar>();
  const std::shared_ptr<platform::ui::ListView> LauncherList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);

  // Hiding the bar empties it and the search, which brings back the level's unsearched list.
  void ToggleSearch();

 private:
  LauncherListPage(std::shared_ptr<StoreQueryViewModel> viewModel,
                   std::shared_ptr<ICurrentContextService> contextService);

  void BuildLayout();
  void Wire();
  void OnItemTapped(const platform::ui::ItemTappedArgs& args);
  std::shared_ptr<platform::ui::Page> PageFor(const StoreQueryViewModel::EventPtr& event) const;

  static platform::async::Task<> OpenEntry(std::weak_ptr<LauncherListPage> weak,
                                           StoreQueryViewModel::EventPtr event);

  OpeningGate opening_;
  platform::core::Connection itemTapped_;
  platform::core::Connection textChanged_;
};

}  // namespace velkaro
