/*
 * Shows a header and a column of rows for the items of a source, scrolled by whole rows through
 * the index of the first visible one. The retaining strategy keeps a cell for each item, so a
 * cell's position is the item's index; the recycling strategy keeps cells for a window of items
 * and binds them again as it moves. Source changes update the cells and invalidate the measure,
 * and layout then computes the row heights and places the cells. Cells, first index and row
 * heights depend on each other, so heights are refreshed before cells are placed.
 */
#include "platform/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "platform/async/MainThread.h"
#include "platform/core/Error.h"
#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty ListView::ItemsSourceProperty =
    BindableProperty::Create<core::Value, ListView>("ItemsSource");
const BindableProperty ListView::SelectedItemProperty =
    BindableProperty::Create<core::Value, ListView>("SelectedItem", core::Value(),
                                                    BindingMode::TwoWay);
const BindableProperty ListView::RowHeightProperty =
    BindableProperty::Create<int, ListView>("RowHeight", -1);
const BindableProperty ListView::HasUnevenRowsProperty =
    BindableProperty::Create<bool, ListView>("HasUnevenRows", false);
const BindableProperty ListView::IsPullToRefreshEnabledProperty =
    BindableProperty::Create<bool, ListView>("IsPullToRefreshEnabled", false);
const BindableProperty ListView::IsRefreshingProperty =
    BindableProperty::Create<bool, ListView>("IsRefreshing", false, BindingMode::TwoWay);
const BindableProperty ListView::RefreshCommandProperty =
    BindableProperty::Create<std::shared_ptr<rx::ICommand>, ListView>("RefreshCommand");
const BindableProperty ListView::SelectionModeProperty =
    BindableProperty::Create<ListViewSelectionMode, ListView>("SelectionMode",
                                                              ListViewSelectionMode::Single);

ListView::ListView(ListViewCachingStrategy strategy) : strategy_(strategy) {}

ListView::~ListView() = default;

void ListView::SetItems(std::vector<core::Value> items) {
  // Boxed as a shared vector of const, which the items follower holds without copying.
  SetItemsSource(core::Value(std::make_shared<const std::vector<core::Value>>(std::move(items))));
}

void ListView::SetItemTemplate(DataTemplate itemTemplate) {
  itemTemplate_ = std::move(itemTemplate);
  // The spare cell and the kept heights both come from the old template.
  measuringCell_.reset();
  measuredRows_.clear();
  RebuildCells();
}

void ListView::SetHeader(std::shared_ptr<View> header) {
  if (ReplaceLogicalChild(header_, std::move(header))) InvalidateMeasure();
}

std::shared_ptr<Cell> ListView::CellForItem(std::size_t index) const {
  if (strategy_ == ListViewCachingStrategy::RetainElement) {
    return index < cells_.size() ? cells_[index] : nullptr;
  }
  // Recycled cells start at the first visible item: with 5 as the first and four cells, items 5 to
  // 8 have one. The first comparison also keeps the unsigned subtraction from wrapping.
  if (index < firstVisible_ || index - firstVisible_ >= cells_.size()) return nullptr;
  return cells_[index - firstVisible_];
}

std::optional<std::size_t> ListView::ItemOf(const Cell& cell) const {
  const auto found = std::find_if(cells_.begin(), cells_.end(),
                                  [&](const auto& realised) { return realised.get() == &cell; });
  if (found == cells_.end()) return std::nullopt;
  const auto position = static_cast<std::size_t>(found - cells_.begin());
  return strategy_ == ListViewCachingStrategy::RetainElement ? position : firstVisible_ + position;
}

void ListView::ScrollTo(std::size_t index) {
  // A negative height means the list has not been laid out yet. Otherwise the heights are renewed
  // first, because the scroll limit below is computed from them.
  if (Height() >= 0) rowHeights_ = MeasureRows(Width(), Height());
  firstVisible_ = std::min(index, MaxFirstVisible());
  if (Height() >= 0) {
    Arrange(Bounds());
  } else {
    // Without a size there is nothing to arrange; the index is kept for the first layout.
    Rebind();
  }
}

void ListView::TapItem(std::size_t index) {
  async::AssertMainThread("ListView::TapItem");
  const auto& items = Items();
  if (index >= items.size()) throw core::ArgumentOutOfRangeError("index");
  // A copy, because a handler of the selection change may replace the items before the tapped
  // event is raised.
  const core::Value item = items[index];
  // Tapping the selected item again raises the tapped event but does not set the selection anew.
  if (SelectionMode() != ListViewSelectionMode::None && !(SelectedItem() == item)) {
    SetSelectedItem(item);
  }
  itemTapped_.Raise(ItemTappedArgs{this, item, static_cast<int>(index)});
}

bool ListView::Pull() {
  async::AssertMainThread("ListView::Pull");
  if (!IsPullToRefreshEnabled() || IsRefreshing() || !IsEnabled()) return false;
  // Set before the event and the command, so both see the list refreshing and a second pull is
  // refused. The flag has to be cleared before the next pull can succeed.
  SetIsRefreshing(true);
  refreshing_.Raise(RefreshingArgs{this});
  if (auto command = RefreshCommand()) {
    if (command->CanExecute(core::Value())) command->Execute(core::Value());
  }
  return true;
}

Size ListView::OnMeasure(double widthConstraint, double heightConstraint) {
  const double width = std::isfinite(widthConstraint) ? widthConstraint : kUnbounded;
  double height = HeaderHeight(width);
  // The sum covers all rows, not just those that fit; the height constraint only limits how many
  // are really measured. With an unbounded width the list asks for a width of 0.
  for (double row : MeasureRows(width, heightConstraint)) height += row;
  return Size{std::isfinite(widthConstraint) ? widthConstraint : 0, height};
}

bool ListView::ScrollsVertically() const { return true; }

void ListView::LayoutChildren(double width, double height) {
  const double headerHeight = HeaderHeight(width);
  if (header_ && header_->IsVisible()) header_->ArrangeInSlot(Rect{0, 0, width, headerHeight});
  rowHeights_ = MeasureRows(width, height);
  rowsTop_ = headerHeight;
  double y = headerHeight;
  if (strategy_ == ListViewCachingStrategy::RetainElement) {
    // Every row keeps its cell; those above the first visible one lie above the row area.
    firstVisible_ = std::min(firstVisible_, MaxFirstVisible());
    // With a header of 30, rows of 40 and first index 2, y starts at 30 - 80 = -50, which puts row
    // 2 right under the header at 30.
    for (std::size_t i = 0; i < firstVisible_ && i < rowHeights_.size(); ++i) y -= rowHeights_[i];
    for (std::size_t i = 0; i < cells_.size() && i < rowHeights_.size(); ++i) {
      cells_[i]->ArrangeRow(Rect{0, y, width, rowHeights_[i]});
      y += rowHeights_[i];
    }
    return;
  }
  cells_.reserve(WindowSize(height));
  // Rebinding may lower the first index, so it has to come before the row heights are looked up by
  // that index.
  Rebind();
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const double rowHeight = rowHeights_[firstVisible_ + i];
    cells_[i]->ArrangeRow(Rect{0, y, width, rowHeight});
    y += rowHeight;
  }
}

void ListView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &ItemsSourceProperty) {
    // By the time this handler runs, the follower has already read the collection again.
    items_.Follow(ItemsSource(),
                  [this](const rx::CollectionChangedArgs& change) { ItemsChanged(change); });
    // The old position means nothing in a new source, so the list starts at the top.
    firstVisible_ = 0;
    RebuildCells();
  } else if (&property == &SelectedItemProperty) {
    // Raised for a selection set from code or by a binding as well as for a tap.
    itemSelected_.Raise(ItemSelectedArgs{this, SelectedItem()});
  } else if (&property == &RowHeightProperty || &property == &HasUnevenRowsProperty) {
    InvalidateMeasure();
  }
}

// A retaining list edits just the affected cells for additions and removals, so the other rows
// keep theirs. Other actions, and ranges that do not fit the present cells, rebuild everything.
void ListView::ItemsChanged(const rx::CollectionChangedArgs& change) {
  if (strategy_ == ListViewCachingStrategy::RecycleElement) {
    Rebind();
  } else if (change.Action == rx::CollectionAction::Add &&
             change.NewStartingIndex <= cells_.size()) {
    const auto& items = Items();
    for (std::size_t i = 0; i < change.NewCount; ++i) {
      // Adding two items at index 3 inserts cells at 3 and then 4, each pushing the later cells
      // down and keeping the order.
      const std::size_t index = change.NewStartingIndex + i;
      cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), MakeCell(items[index]));
    }
  } else if (change.Action == rx::CollectionAction::Remove &&
             change.OldStartingIndex + change.OldCount <= cells_.size()) {
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(change.OldStartingIndex);
    const auto last = first + static_cast<std::ptrdiff_t>(change.OldCount);
    // The cells leave the logical tree while the vector still holds them; erasing comes after.
    for (auto cell = first; cell != last; ++cell) DropCell(*cell);
    cells_.erase(first, last);
  } else {
    RebuildCells();
  }
  InvalidateMeasure();
}

void ListView::RebuildCells() {
  for (const auto& cell : cells_) DropCell(cell);
  cells_.clear();
  if (strategy_ == ListViewCachingStrategy::RetainElement) {
    for (const auto& item : Items()) cells_.push_back(MakeCell(item));
  } else {
    Rebind();
  }
  InvalidateMeasure();
}

std::shared_ptr<Cell> ListView::MakeCell(const core::Value& item) {
  std::shared_ptr<Cell> cell;
  if (itemTemplate_) {
    cell = itemTemplate_.CreateContent();
  } else {
    auto text = std::make_shared<TextCell>();
    text->SetBinding(TextCell::TextProperty, Binding{"."});
    cell = text;
  }
  // Its item first: joining the list would otherwise bind it to the list's context for a moment.
  cell->SetBindingContext(item);
  // Each cell made here becomes a logical child, so it must go through DropCell when it is given
  // up.
  AddLogicalChild(cell);
  return cell;
}

void ListView::DropCell(const std::shared_ptr<Cell>& cell) { RemoveLogicalChild(cell); }

// Fits the recycled cells to the current window: surplus cells are dropped from the end, existing
// ones get the item now at their position, and missing ones are made. Before the first layout the
// window is 0, so no cells exist.
void ListView::Rebind() {
  if (strategy_ != ListViewCachingStrategy::RecycleElement) return;
  const auto& items = Items();
  const std::size_t window = Height() >= 0 ? WindowSize(Height()) : 0;
  // This clamp keeps the subtraction below from wrapping: the first index is at most the last
  // item, or 0 for an empty list.
  firstVisible_ = std::min(firstVisible_, items.empty() ? 0 : items.size() - 1);
  const std::size_t needed = std::min(window, items.size() - firstVisible_);
  while (cells_.size() > needed) {
    DropCell(cells_.back());
    cells_.pop_back();
  }
  for (std::size_t i = 0; i < needed; ++i) {
    const core::Value& item = items[firstVisible_ + i];
    if (i < cells_.size()) {
      cells_[i]->SetBindingContext(item);
    } else {
      cells_.push_back(MakeCell(item));
    }
  }
}

// Returns one height per item, in item order. Even rows cost no measuring, uneven rows of a
// retaining list ask their own cells, and an unbounded viewport needs every row measured.
std::vector<double> ListView::MeasureRows(double width, double viewport) {
  const auto& items = Items();
  std::vector<double> heights;
  if (!HasUnevenRows()) {
    // Zero and negative settings, including the initial -1, mean the default height.
    const double rowHeight = RowHeight() > 0 ? RowHeight() : kDefaultRowHeight;
    heights.assign(items.size(), rowHeight);
    return heights;
  }
  if (strategy_ == ListViewCachingStrategy::RetainElement || !std::isfinite(viewport)) {
    heights.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      heights.push_back(strategy_ == ListViewCachingStrategy::RetainElement && i < cells_.size()
                            ? cells_[i]->MeasureHeight(width)
                            : MeasuredRowHeight(i, items[i], width));
    }
    return heights;
  }
  // A recycled list in a bounded height measures the rows it can show from the first visible one
  // and from the end, where scrolling stops; the others count as the mean of those until they
  // come near the window.
  constexpr double kUnmeasured = -1;
  heights.assign(items.size(), kUnmeasured);
  if (items.empty()) return heights;
  double sum = 0;
  std::size_t measured = 0;
  const auto measure = [&](std::size_t i) {
    // In a short list the two passes below overlap; this test lets each row enter the mean once.
    if (heights[i] == kUnmeasured) {
      heights[i] = MeasuredRowHeight(i, items[i], width);
      sum += heights[i];
      ++measured;
    }
    return heights[i];
  };
  double room = viewport;
  // Runs until the room is negative, so the row that crosses the edge is included: a viewport of
  // 100 with rows of 40 measures three.
  for (std::size_t i = std::min(firstVisible_, items.size() - 1); i < items.size() && room >= 0;
       ++i) {
    room -= measure(i);
  }
  room = viewport;
  for (std::size_t i = items.size(); i > 0 && room >= 0; --i) room -= measure(i - 1);
  // Measured rows of 40, 60 and 50 give an estimate of 50.
  const double estimate = sum / static_cast<double>(measured);
  // A height kept from an earlier pass is preferred to the estimate.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (heights[i] == kUnmeasured)
      heights[i] = KnownRowHeight(i, items[i], width).value_or(estimate);
  }
  return heights;
}

// Rows without a cell of their own are measured with one spare cell bound to each item, once per
// item and width: binding a cell costs far more than comparing two items.
double ListView::MeasuredRowHeight(std::size_t index, const core::Value& item, double width) {
  if (const auto known = KnownRowHeight(index, item, width)) return *known;
  if (!measuringCell_) {
    measuringCell_ = itemTemplate_ ? itemTemplate_.CreateContent() : std::make_shared<TextCell>();
  }
  measuringCell_->SetBindingContext(item);
  const double height = measuringCell_->MeasureHeight(width);
  if (index >= measuredRows_.size()) measuredRows_.resize(index + 1);
  // The item is kept beside the height, so a different item at this index later is measured again.
  measuredRows_[index] = MeasuredRow{item, height};
  return height;
}

std::optional<double> ListView::KnownRowHeight(std::size_t index, const core::Value& item,
                                               double width) {
  // A row's height can depend on its width, so one width is kept at a time and a new one empties
  // the store. A lookup can therefore change state.
  if (width != measuredWidth_) {
    measuredRows_.clear();
    measuredWidth_ = width;
  }
  if (index < measuredRows_.size() && measuredRows_[index].Item == item) {
    return measuredRows_[index].Height;
  }
  return std::nullopt;
}

double ListView::HeaderHeight(double width) const {
  // A hidden header takes no room, so the rows start at the top.
  if (!header_ || !header_->IsVisible()) return 0;
  return header_->MeasureWithMargin(width, kUnbounded).Height;
}

std::size_t ListView::MaxFirstVisible() const {
  // The last rows fill the view at most: the list scrolls no further.
  const std::size_t count = Items().size();
  if (count == 0) return 0;
  // Without a height, or with row heights from a different item count, the end cannot be computed,
  // so any item may come first.
  if (Height() < 0 || rowHeights_.size() != count) return count - 1;
  double room = Height() - HeaderHeight(Width());
  std::size_t first = count;
  while (first > 0 && room - rowHeights_[first - 1] >= 0) room -= rowHeights_[--first];
  // A height of 100 with ten rows of 40 fits rows 9 and 8, so the limit is 8. If the last row
  // alone is too tall, the limit is still that row.
  return std::min(first, count - 1);
}

// A row that is only partly visible counts too: 100 with rows of 40 takes three rows, and the
// spare makes four. The result may exceed the items left, so Rebind caps it.
std::size_t ListView::WindowSize(double height) const {
  // The rows that fit from the first visible one, and one more.
  double room = height - HeaderHeight(Width() >= 0 ? Width() : kUnbounded);
  std::size_t rows = 0;
  // Before any row heights are known, the items are counted and each is taken at the default
  // height.
  const std::size_t count = rowHeights_.empty() ? Items().size() : rowHeights_.size();
  for (std::size_t i = firstVisible_; i < count && room > 0; ++i) {
    room -= i < rowHeights_.size() ? rowHeights_[i] : kDefaultRowHeight;
    ++rows;
  }
  return rows + 1;
}

}  // namespace platform::ui
