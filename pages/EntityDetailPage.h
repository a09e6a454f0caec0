#pragma once

#include <memory>

#include "pages/views/StatusView.h"
#include "platform/core/Connection.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/RecordDetailViewModel.h"

namespace velkaro {

// The facts of one entity as caption and value rows, and below them its first and second status
// as two tiles; a tile shows only a status that has a date. A tap on a tile emits the tile on
// that tile's command, which the entity's tab page follows. A tab of that page, which sets the
// view model's Record when the user steps to another entity.
class EntityDetailPage final : public platform::ui::ContentPage {
 public:
  using StatusCommand =
      platform::rx::ReactiveCommand<std::shared_ptr<StatusView>, std::shared_ptr<StatusView>>;

  // Made through its shared owner, since the page names itself.
  static std::shared_ptr<EntityDetailPage> Create(std::shared_ptr<const MainEntityRecord> entity);

  // Each emits the tapped tile; the page itself does nothing more with a tap.
  const std::shared_ptr<StatusCommand> FirstStatusCommand;
  const std::shared_ptr<StatusCommand> SecondStatusCommand;
  const std::shared_ptr<RecordDetailViewModel> ViewModel =
      std::make_shared<RecordDetailViewModel>();
  const std::shared_ptr<platform::ui::ListView> DetailList =
      std::make_shared<platform::ui::ListView>();
  const std::shared_ptr<StatusView> FirstStatusTile = std::make_shared<StatusView>();
  const std::shared_ptr<StatusView> SecondStatusTile = std::make_shared<StatusView>();

  // Sets the two tiles up from the view model's record.
  void UpdateStatusTiles();

 private:
  EntityDetailPage();

  void BuildLayout();
  void FollowRecord();
  // The selection is set before the item: a tile redraws only when its item changes.
  static void SetUpTile(StatusView& tile, StatusSelection selection,
                        std::shared_ptr<const MainEntityRecord> entity,
                        std::shared_ptr<StatusCommand> command);

  platform::core::Connection recordChanges_;
  platform::core::Connection rowTapped_;
};

}  // namespace velkaro
