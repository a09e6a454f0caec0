/*
 * Registers the cells' properties and works out row heights and placement. A height of 0 or more
 * set on the cell wins; otherwise a ViewCell measures its view, and a cell without one takes the
 * default row height.
 */
#include "platform/ui/Cell.h"

#include <limits>

namespace platform::ui {

const BindableProperty Cell::HeightProperty =
    BindableProperty::Create<double, Cell>("Height", -1.0);
const BindableProperty Cell::IsEnabledProperty =
    BindableProperty::Create<bool, Cell>("IsEnabled", true);
const BindableProperty TextCell::TextProperty =
    BindableProperty::Create<std::string, TextCell>("Text");
const BindableProperty TextCell::DetailProperty =
    BindableProperty::Create<std::string, TextCell>("Detail");
const BindableProperty SwitchCell::TextProperty =
    BindableProperty::Create<std::string, SwitchCell>("Text");
// Two-way by default, so a binding in Default mode also carries a flipped switch back to its
// source.
const BindableProperty SwitchCell::OnProperty =
    BindableProperty::Create<bool, SwitchCell>("On", false, BindingMode::TwoWay);

double Cell::MeasureHeight(double) { return Height() >= 0 ? Height() : kDefaultRowHeight; }

void Cell::ArrangeRow(const Rect& bounds) { rowBounds_ = bounds; }

void ViewCell::SetView(std::shared_ptr<ui::View> view) {
  ReplaceLogicalChild(view_, std::move(view));
}

double ViewCell::MeasureHeight(double width) {
  if (Height() >= 0) return Height();
  if (!view_) return Cell::MeasureHeight(width);
  // The unbounded height lets the view ask for all it needs at this width, margins included.
  return view_->MeasureWithMargin(width, std::numeric_limits<double>::infinity()).Height;
}

void ViewCell::ArrangeRow(const Rect& bounds) {
  Cell::ArrangeRow(bounds);
  if (view_) view_->ArrangeInSlot(bounds);
}

}  // namespace platform::ui
