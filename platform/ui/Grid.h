#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GridLength.h"
#include "platform/ui/Layout.h"

namespace platform::ui {

// Children in cells of rows and columns. A child names its cell with the attached row, column
// and spans; children beyond the defined rows or columns add star-sized ones, and a grid
// without definitions has one cell. Star lengths in an unbounded direction (inside a scroll
// view) size as auto. Several children in one cell are drawn in the order added.
class Grid : public Layout {
 public:
  static const BindableProperty RowProperty;
  static const BindableProperty ColumnProperty;
  static const BindableProperty RowSpanProperty;
  static const BindableProperty ColumnSpanProperty;
  static const BindableProperty RowSpacingProperty;
  static const BindableProperty ColumnSpacingProperty;

  static int GetRow(const BindableObject& view) { return view.GetValue<int>(RowProperty); }
  static void SetRow(BindableObject& view, int row) { view.SetValue(RowProperty, row); }
  static int GetColumn(const BindableObject& view) { return view.GetValue<int>(ColumnProperty); }
  static void SetColumn(BindableObject& view, int column) { view.SetValue(ColumnProperty, column); }
  static int GetRowSpan(const BindableObject& view) { return view.GetValue<int>(RowSpanProperty); }
  static void SetRowSpan(BindableObject& view, int span) { view.SetValue(RowSpanProperty, span); }
  static int GetColumnSpan(const BindableObject& view) {
    return view.GetValue<int>(ColumnSpanProperty);
  }
  static void SetColumnSpan(BindableObject& view, int span) {
    view.SetValue(ColumnSpanProperty, span);
  }

  double RowSpacing() const { return GetValue<double>(RowSpacingProperty); }
  void SetRowSpacing(double value) { SetValue(RowSpacingProperty, value); }
  double ColumnSpacing() const { return GetValue<double>(ColumnSpacingProperty); }
  void SetColumnSpacing(double value) { SetValue(ColumnSpacingProperty, value); }

  const std::vector<GridLength>& RowDefinitions() const { return rows_; }
  void SetRowDefinitions(std::vector<GridLength> rows);
  const std::vector<GridLength>& ColumnDefinitions() const { return columns_; }
  void SetColumnDefinitions(std::vector<GridLength> columns);

  using Layout::Add;
  // Adds the child in the cell, with the spans.
  void Add(std::shared_ptr<View> child, int column, int row, int columnSpan = 1, int rowSpan = 1);

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  struct Cell {
    View* Child;
    std::size_t Row;
    std::size_t Column;
    std::size_t RowSpan;
    std::size_t ColumnSpan;
  };
  struct Tracks {
    std::vector<double> Columns;
    std::vector<double> Rows;
  };

  std::vector<Cell> Cells() const;
  Tracks Resolve(const std::vector<Cell>& cells, double innerWidth, double innerHeight) const;

  struct UnboundedMeasure {
    bool Width = false;
    bool Height = false;
    Size Result;
  };

  std::vector<GridLength> rows_;
  std::vector<GridLength> columns_;
  UnboundedMeasure unboundedMeasure_;
};

}  // namespace platform::ui
