/*
 * Stacks the cells of a table's sections in rows, each section below a title strip of fixed
 * height. Sections may be filled before or after they join a table: TableView::Add takes on the
 * cells already there, and later changes reach the table through the section's back pointer, as
 * Adopt and Release. OnMeasure and LayoutChildren walk the sections alike and both ask
 * RowHeightOf, so the height asked for matches the rows laid out at the same width.
 */
#include "platform/ui/TableView.h"

#include <cmath>

#include "platform/core/Error.h"

namespace platform::ui {

const BindableProperty TableView::IntentProperty =
    BindableProperty::Create<TableIntent, TableView>("Intent", TableIntent::Data);
const BindableProperty TableView::HasUnevenRowsProperty =
    BindableProperty::Create<bool, TableView>("HasUnevenRows", false);
const BindableProperty TableView::RowHeightProperty =
    BindableProperty::Create<int, TableView>("RowHeight", -1);

void TableSection::Add(std::shared_ptr<Cell> cell) {
  if (!cell) throw core::ArgumentMissingError("cell");
  cells_.push_back(cell);
  // Without a table the cell just waits in the section until TableView::Add adopts it.
  if (table_ != nullptr) table_->Adopt(cell);
}

void TableSection::Clear() {
  // The cells move to a local list so that the section is already empty when the table is told,
  // while each cell stays alive until it is released.
  std::vector<std::shared_ptr<Cell>> cells = std::move(cells_);
  cells_.clear();
  if (table_ != nullptr) {
    for (const auto& cell : cells) table_->Release(cell);
  }
}

TableView::~TableView() {
  // Sections are shared and may outlive the table; a pointer left behind would send a later Add or
  // Clear to a destroyed table.
  for (const auto& section : sections_) section->table_ = nullptr;
}

void TableView::Add(std::shared_ptr<TableSection> section) {
  if (!section) throw core::ArgumentMissingError("section");
  // A section has room for one back pointer, so it joins one table at most, and joining the same
  // table twice fails as well.
  if (section->table_ != nullptr) {
    throw core::InvalidOperationError("The section already belongs to a table.");
  }
  section->table_ = this;
  for (const auto& cell : section->cells_) AddLogicalChild(cell);
  // Moved last, since the lines above still use the section.
  sections_.push_back(std::move(section));
  InvalidateMeasure();
}

std::shared_ptr<TableSection> TableView::FindSection(const std::string& title) const {
  for (const auto& section : sections_) {
    if (section->Title() == title) return section;
  }
  return nullptr;
}

void TableView::Adopt(const std::shared_ptr<Cell>& cell) {
  AddLogicalChild(cell);
  InvalidateMeasure();
}

void TableView::Release(const std::shared_ptr<Cell>& cell) {
  RemoveLogicalChild(cell);
  InvalidateMeasure();
}

double TableView::RowHeightOf(Cell& cell, double width) const {
  if (HasUnevenRows()) return cell.MeasureHeight(width);
  // Uneven rows ignore RowHeight altogether; for even rows 0 and negative values, such as the
  // initial -1, mean the default height.
  return RowHeight() > 0 ? RowHeight() : kDefaultRowHeight;
}

Size TableView::OnMeasure(double widthConstraint, double) {
  const double width = std::isfinite(widthConstraint) ? widthConstraint : 0;
  double height = 0;
  for (const auto& section : sections_) {
    height += kSectionTitleHeight;
    // Two sections with three cells in all and a RowHeight of 44 come to 2 * 28 + 3 * 44 = 188.
    for (const auto& cell : section->Cells()) height += RowHeightOf(*cell, widthConstraint);
  }
  return Size{width, height};
}

void TableView::LayoutChildren(double width, double) {
  double y = 0;
  for (const auto& section : sections_) {
    y += kSectionTitleHeight;
    for (const auto& cell : section->Cells()) {
      const double rowHeight = RowHeightOf(*cell, width);
      cell->ArrangeRow(Rect{0, y, width, rowHeight});
      y += rowHeight;
    }
  }
}

}  // namespace platform::ui
