#pragma once

#include <memory>
#include <vector>

#include "pages/OpeningGate.h"
#include "pages/views/StatusView.h"
#include "platform/core/Connection.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/ui/BindableProperty.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "viewmodels/dashboard/PageLauncherViewModel.h"

namespace velkaro {

// What the two live entity lists share: the view model (a dashboard item) as binding context, the
// list of field grids over its entries, rebuilt whole at every announcement of the entries, the
// row taps that open an entity and the status tiles' command that opens it on a status tab.
// Main thread.
class ReactiveListPageBase : public platform::ui::ContentPage {
 public:
  using TileCommand = platform::rx::ReactiveCommand<std::shared_ptr<StatusView>>;

  // The rows' tiles bind their command to it through the page's name.
  static const platform::ui::BindableProperty StatusCommandProperty;
  static constexpr const char* PageName = "ThisPage";
  static constexpr const char* ListName = "ItemsList";

  const std::shared_ptr<PageLauncherViewModel> ViewModel;
  const std::shared_ptr<platform::ui::ListView> ItemsList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);

  const std::shared_ptr<TileCommand>& StatusCommand() const { return statusCommand_; }

 protected:
  explicit ReactiveListPageBase(std::shared_ptr<PageLauncherViewModel> viewModel);

  // Pull to refresh, the busy flag and the row template; registers the page's and the list's
  // names.
  void BuildList();
  // Shows the entries and follows them, hooks the row taps and makes the status command; B moves
  // each reset after the first to a later turn of the main loop.
  void Wire(bool resetOnMainLoop);

 private:
  void ResetListItems();
  void OnItemTapped(const platform::ui::ItemTappedArgs& args);
  void OnStatusCommand(const StatusView& tile);

  // The rows and the tiles open one entity at a time.
  OpeningGate opening_;
  std::shared_ptr<TileCommand> statusCommand_;
  platform::core::Connection entriesChanged_;
  platform::core::Connection itemTapped_;
  platform::core::Connection commandErrors_;
  std::vector<platform::core::Connection> openErrors_;
};

}  // namespace velkaro
