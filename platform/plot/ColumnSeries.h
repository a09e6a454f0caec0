#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/plot/Series.h"

namespace platform::plot {

// Where a column's value label stands: above the column, inside at its top, in the middle of
// the segment, or inside at its base.
enum class LabelPlacement { Outside, Inside, Middle, Base };
BOOST_DESCRIBE_ENUM(LabelPlacement, Outside, Inside, Middle, Base)

// One column: its value and the index of its category (-1: the item's own index in the list).
struct ColumnItem {
  double Value = 0.0;
  int CategoryIndex = -1;
};

// Vertical columns over the model's default horizontal axis, which must be a category axis.
// Stacked series on the same vertical axis pile up in series order; the others stand side by
// side within the category slot.
class ColumnSeries final : public Series {
 public:
  // The default colour fills in the library's own column colour.
  core::Color FillColor() const { return fillColor_; }
  void SetFillColor(core::Color value) { fillColor_ = value; }
  bool IsStacked() const { return isStacked_; }
  void SetIsStacked(bool value) { isStacked_ = value; }
  plot::LabelPlacement LabelPlacement() const { return labelPlacement_; }
  void SetLabelPlacement(plot::LabelPlacement value) { labelPlacement_ = value; }
  // A composite format with the value as argument 0, such as "{0:0}%"; empty draws no labels.
  const std::string& LabelFormatString() const { return labelFormatString_; }
  void SetLabelFormatString(std::string value) { labelFormatString_ = std::move(value); }
  // Colour of the value labels; the default colour is the library's text colour.
  core::Color TextColor() const { return textColor_; }
  void SetTextColor(core::Color value) { textColor_ = value; }
  // A value label larger than its room (the column's width, and in the middle the segment's
  // height) is drawn smaller, down to this font size, so that it fits; 0 keeps every label at the
  // library's text size.
  double MinimumLabelFontSize() const { return minimumLabelFontSize_; }
  void SetMinimumLabelFontSize(double value) { minimumLabelFontSize_ = value; }

  std::vector<ColumnItem>& Items() { return items_; }
  const std::vector<ColumnItem>& Items() const { return items_; }

  // The category of the item at that position of Items().
  int CategoryOf(std::size_t itemIndex) const;

 private:
  core::Color fillColor_ = core::Color::Default();
  bool isStacked_ = false;
  plot::LabelPlacement labelPlacement_ = plot::LabelPlacement::Outside;
  std::string labelFormatString_;
  core::Color textColor_ = core::Color::Default();
  double minimumLabelFontSize_ = 0.0;
  std::vector<ColumnItem> items_;
};

}  // namespace platform::plot
