#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/enum.hpp>

#include "platform/core/Event.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/Cell.h"
#include "platform/ui/DataTemplate.h"
#include "platform/ui/ItemsFollower.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Retain keeps one cell per item; recycle keeps only the cells of the visible rows and one
// more, and moves them to other items as the list scrolls.
enum class ListViewCachingStrategy { RetainElement, RecycleElement };
BOOST_DESCRIBE_ENUM(ListViewCachingStrategy, RetainElement, RecycleElement)

enum class ListViewSelectionMode { None, Single };
BOOST_DESCRIBE_ENUM(ListViewSelectionMode, None, Single)

class ListView;

struct ItemTappedArgs {
  ListView* Sender;
  core::Value Item;
  int ItemIndex;
};

struct ItemSelectedArgs {
  ListView* Sender;
  // Absent when the selection was cleared.
  core::Value SelectedItem;
};

struct RefreshingArgs {
  ListView* Sender;
};

// Rows of items, each shown by a cell that the item template builds with the item as its binding
// context, under an optional header. A change-announcing item source is followed; a plain
// sequence is read once.
class ListView : public View {
 public:
  static const BindableProperty ItemsSourceProperty;
  static const BindableProperty SelectedItemProperty;
  static const BindableProperty RowHeightProperty;
  static const BindableProperty HasUnevenRowsProperty;
  static const BindableProperty IsPullToRefreshEnabledProperty;
  static const BindableProperty IsRefreshingProperty;
  static const BindableProperty RefreshCommandProperty;
  static const BindableProperty SelectionModeProperty;

  explicit ListView(ListViewCachingStrategy strategy = ListViewCachingStrategy::RetainElement);
  ~ListView() override;

  ListViewCachingStrategy CachingStrategy() const { return strategy_; }

  core::Value ItemsSource() const { return GetValue(ItemsSourceProperty); }
  void SetItemsSource(const core::Value& value) { SetValue(ItemsSourceProperty, value); }
  template <class T>
  void SetItemsSource(std::shared_ptr<T> collection) {
    SetValue(ItemsSourceProperty, BoxObject(std::move(collection)));
  }
  // A plain sequence, read once.
  void SetItems(std::vector<core::Value> items);
  const std::vector<core::Value>& Items() const { return items_.Items(); }

  core::Value SelectedItem() const { return GetValue(SelectedItemProperty); }
  void SetSelectedItem(const core::Value& value) { SetValue(SelectedItemProperty, value); }
  int RowHeight() const { return GetValue<int>(RowHeightProperty); }
  void SetRowHeight(int value) { SetValue(RowHeightProperty, value); }
  bool HasUnevenRows() const { return GetValue<bool>(HasUnevenRowsProperty); }
  void SetHasUnevenRows(bool value) { SetValue(HasUnevenRowsProperty, value); }
  bool IsPullToRefreshEnabled() const { return GetValue<bool>(IsPullToRefreshEnabledProperty); }
  void SetIsPullToRefreshEnabled(bool value) { SetValue(IsPullToRefreshEnabledProperty, value); }
  bool IsRefreshing() const { return GetValue<bool>(IsRefreshingProperty); }
  void SetIsRefreshing(bool value) { SetValue(IsRefreshingProperty, value); }
  std::shared_ptr<rx::ICommand> RefreshCommand() const {
    return GetValue<std::shared_ptr<rx::ICommand>>(RefreshCommandProperty);
  }
  void SetRefreshCommand(std::shared_ptr<rx::ICommand> value) {
    SetValue(RefreshCommandProperty, value);
  }
  ListViewSelectionMode SelectionMode() const {
    return GetValue<ListViewSelectionMode>(SelectionModeProperty);
  }
  void SetSelectionMode(ListViewSelectionMode value) { SetValue(SelectionModeProperty, value); }

  const DataTemplate& ItemTemplate() const { return itemTemplate_; }
  void SetItemTemplate(DataTemplate itemTemplate);
  const std::shared_ptr<View>& Header() const { return header_; }
  void SetHeader(std::shared_ptr<View> header);

  // The cells in existence, in row order from the first realised row.
  const std::vector<std::shared_ptr<Cell>>& RealizedCells() const { return cells_; }
  // The cell showing the item, or null when its row has no cell now.
  std::shared_ptr<Cell> CellForItem(std::size_t index) const;
  // The index of the item the realised cell shows, or none for a cell the list has not.
  std::optional<std::size_t> ItemOf(const Cell& cell) const;
  std::size_t FirstVisibleIndex() const { return firstVisible_; }
  // Scrolls so that the item's row is the first visible one (as far as the rows allow).
  void ScrollTo(std::size_t index);
  // Where the rows show, in the list's own coordinates: below the header, as the last layout
  // pass placed it. Rows scrolled above it are not shown.
  Rect RowArea() const { return Rect{0, rowsTop_, Width(), std::max(0.0, Height() - rowsTop_)}; }

  core::Event<ItemTappedArgs>& ItemTapped() { return itemTapped_; }
  core::Event<ItemSelectedArgs>& ItemSelected() { return itemSelected_; }
  core::Event<RefreshingArgs>& Refreshing() { return refreshing_; }

  // A tap on the item's row: selects an unselected item (item-selected first), then raises
  // item-tapped, also for the item already selected.
  void TapItem(std::size_t index);
  // A pull on the list: when enabled and not refreshing, sets IsRefreshing, raises Refreshing
  // and executes the refresh command. False when nothing happened.
  bool Pull();
  void BeginRefresh() { SetIsRefreshing(true); }
  void EndRefresh() { SetIsRefreshing(false); }

  // Row heights of every item at the width, as the last layout pass measured them. A row without
  // a cell of its own is measured again only when another item or another width comes; in a
  // recycled list of bounded height, rows far from the window and from the end count as the mean
  // of the measured ones until they are measured.
  const std::vector<double>& RowHeights() const { return rowHeights_; }

  bool ScrollsVertically() const override;

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  void ItemsChanged(const rx::CollectionChangedArgs& change);
  void RebuildCells();
  std::shared_ptr<Cell> MakeCell(const core::Value& item);
  void DropCell(const std::shared_ptr<Cell>& cell);
  void Rebind();
  // The viewport is the height the rows are shown in; an unbounded one shows them all.
  std::vector<double> MeasureRows(double width, double viewport);
  double MeasuredRowHeight(std::size_t index, const core::Value& item, double width);
  std::optional<double> KnownRowHeight(std::size_t index, const core::Value& item, double width);
  double HeaderHeight(double width) const;
  std::size_t MaxFirstVisible() const;
  std::size_t WindowSize(double height) const;

  ListViewCachingStrategy strategy_;
  ItemsFollower items_;
  DataTemplate itemTemplate_;
  std::shared_ptr<View> header_;
  std::vector<std::shared_ptr<Cell>> cells_;
  std::shared_ptr<Cell> measuringCell_;
  struct MeasuredRow {
    core::Value Item;
    double Height = 0;
  };
  // The spare cell's heights by row, each with the item it was measured for, at one width.
  std::vector<MeasuredRow> measuredRows_;
  double measuredWidth_ = -1;
  std::vector<double> rowHeights_;
  std::size_t firstVisible_ = 0;
  double rowsTop_ = 0;
  core::Event<ItemTappedArgs> itemTapped_;
  core::Event<ItemSelectedArgs> itemSelected_;
  core::Event<RefreshingArgs> refreshing_;
};

}  // namespace platform::ui
