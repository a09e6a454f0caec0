#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pages/OpeningGate.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SearchBar.h"
#include "viewmodels/ActionListViewModel.h"

namespace velkaro {

// The start screen on which the user chooses the workspace to open: the loaded names, narrowed
// by the filter above them, and a note while there are none. A tapped name opens through the
// view model; the back button signs out on this device and keeps the page. Main thread.
class CellListPage final : public platform::ui::ContentPage {
 public:
  // Made through its shared owner, like every page that registers names.
  static std::shared_ptr<CellListPage> Create();

  std::shared_ptr<ActionListViewModel> ViewModel = std::make_shared<ActionListViewModel>();

  const std::shared_ptr<platform::ui::SearchBar> EntryFilterBar =
      std::make_shared<platform::ui::SearchBar>();
  const std::shared_ptr<platform::ui::ListView> EntryList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);

 protected:
  bool OnBackButtonPressed() override;

 private:
  CellListPage() = default;

  void BuildLayout();
  void Connect();
  // Shows the entries whose text holds the filter in any letter case, in their order; a blank
  // filter shows the view model's list itself.
  void ApplyFilter(const std::string& text);
  void OnEntryTapped(const platform::ui::ItemTappedArgs& args);

  // One chosen entry at a time, until its workspace has opened or failed to.
  OpeningGate opening_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
