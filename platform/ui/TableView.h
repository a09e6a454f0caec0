/*
 * Declares a table as sections that hold cells, with ownership and notice running in opposite
 * directions. The table shares ownership of its sections and they of their cells, while a section
 * points back to its table without owning it, to report cells added or cleared. The two classes
 * are friends because the table sets that pointer and reads the cells directly, and the section
 * calls the table's private Adopt and Release.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "platform/ui/Cell.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Numbered as the toolkit numbers them: settings 1, data 3.
enum class TableIntent { Menu, Settings, Form, Data };
BOOST_DESCRIBE_ENUM(TableIntent, Menu, Settings, Form, Data)

class TableView;

// A titled group of cells of a table.
class TableSection {
 public:
  explicit TableSection(std::string title = {}) : title_(std::move(title)) {}

  const std::string& Title() const { return title_; }
  // The table is not told: title strips have a fixed height, so a new title leaves the layout as
  // it is, and FindSection compares the title at the time of the call.
  void SetTitle(std::string title) { title_ = std::move(title); }
  // Refers to the live list, so Add or Clear during a loop over it breaks the loop.
  const std::vector<std::shared_ptr<Cell>>& Cells() const { return cells_; }
  void Add(std::shared_ptr<Cell> cell);
  void Clear();

 private:
  friend class TableView;
  std::string title_;
  std::vector<std::shared_ptr<Cell>> cells_;
  // Null until TableView::Add sets it, and null again once the table is destroyed.
  TableView* table_ = nullptr;
};

// Sections of cells, each section under its title; the cells inherit the table's binding context.
class TableView : public View {
 public:
  // Counted for each section, even one with an empty title or no cells.
  static constexpr double kSectionTitleHeight = 28;

  static const BindableProperty IntentProperty;
  static const BindableProperty HasUnevenRowsProperty;
  // Used only while HasUnevenRows is false and the value is above 0.
  static const BindableProperty RowHeightProperty;

  ~TableView() override;

  TableIntent Intent() const { return GetValue<TableIntent>(IntentProperty); }
  void SetIntent(TableIntent value) { SetValue(IntentProperty, value); }
  bool HasUnevenRows() const { return GetValue<bool>(HasUnevenRowsProperty); }
  void SetHasUnevenRows(bool value) { SetValue(HasUnevenRowsProperty, value); }
  int RowHeight() const { return GetValue<int>(RowHeightProperty); }
  void SetRowHeight(int value) { SetValue(RowHeightProperty, value); }

  const std::vector<std::shared_ptr<TableSection>>& Root() const { return sections_; }
  void Add(std::shared_ptr<TableSection> section);
  // The first section with the title, or null.
  std::shared_ptr<TableSection> FindSection(const std::string& title) const;

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;

 private:
  friend class TableSection;
  void Adopt(const std::shared_ptr<Cell>& cell);
  void Release(const std::shared_ptr<Cell>& cell);
  double RowHeightOf(Cell& cell, double width) const;

  std::vector<std::shared_ptr<TableSection>> sections_;
};

}  // namespace platform::ui
