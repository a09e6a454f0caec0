/*
 * Paints lists, tables and their cells from the row bounds that layout has already set. The list
 * and table drawers fill their background, clip to their bounds and pass each row to DrawRow,
 * which shifts it into window coordinates, has the screen draw the cell and adds the separator.
 * The cell drawers receive that shifted row and place text, switch or view inside it. Nothing here
 * measures or moves a row.
 */
#include "platform/render/ListDrawers.h"

#include <algorithm>
#include <numbers>

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TableView.h"

namespace platform::render {
namespace {

// The row of the cell within the list or table whose contents start at the origin; rows not
// laid out are skipped.
void DrawRow(const ScreenContext& screen, ui::Cell& cell, ui::Point origin) {
  const ui::Rect row = Offset(cell.RowBounds(), origin);
  if (row.Width < 0) return;
  screen.DrawCell(cell, row);
  // Drawn after the cell so that the cell's background cannot cover it, on the last pixel row
  // inside the row and indented at the left.
  HorizontalLine(screen.Cairo(), row.X + screen.Theme().Padding, row.X + row.Width,
                 row.Y + row.Height - 1, screen.Theme().Separator);
}

void DrawListView(const ScreenContext& screen, ui::ListView& list, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  screen.FillBackground(list, bounds);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  const ui::Point inner = TopLeft(bounds);
  if (list.Header()) screen.DrawView(*list.Header(), inner);
  // Rows scrolled above the row area stay off the header.
  const ui::Rect rows = Offset(list.RowArea(), inner);
  // The narrower clip holds for the rows alone. Restoring it lets the spinner, centred 20 below
  // the list's top, show over the header; the clip to the list's bounds stays.
  cairo_save(cr);
  cairo_rectangle(cr, rows.X, rows.Y, rows.Width, rows.Height);
  cairo_clip(cr);
  for (const auto& cell : list.RealizedCells()) DrawRow(screen, *cell, inner);
  cairo_restore(cr);
  if (list.IsRefreshing()) {
    DrawSpinner(cr, ui::Point{bounds.X + bounds.Width / 2, bounds.Y + 20}, 10,
                screen.Theme().Spinner);
  }
}

// Each section under its title.
void DrawTableView(const ScreenContext& screen, ui::TableView& table, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  screen.FillBackground(table, bounds);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  const ui::Point inner = TopLeft(bounds);
  double y = bounds.Y;
  // Here y places the section titles, while the rows take their positions from layout. After a
  // section, y is the bottom of its last laid-out row; a section without such rows leaves y just
  // below its title, where the next title follows.
  for (const auto& section : table.Root()) {
    const ui::Rect title{bounds.X + theme.Padding, y, bounds.Width - 2 * theme.Padding,
                         ui::TableView::kSectionTitleHeight};
    TextBlock::Line(section->Title(), BodyFont(12), theme.SecondaryText, ui::TextAlignment::Start,
                    ui::TextAlignment::End)
        .Draw(cr, Inset(title, 0, 4));
    y += ui::TableView::kSectionTitleHeight;
    for (const auto& cell : section->Cells()) {
      const ui::Rect row = Offset(cell->RowBounds(), inner);
      // DrawRow makes the same test, but here it also keeps a row without a layout from moving y.
      if (row.Width < 0) continue;
      DrawRow(screen, *cell, inner);
      y = row.Y + row.Height;
    }
  }
}

// The cell's view is laid out in the coordinates of its list, like the row.
void DrawViewCell(const ScreenContext& screen, ui::ViewCell& cell, ui::Rect row) {
  // Undoes the shift made by DrawRow: a row drawn at Y 150 whose own bounds start at Y 100 belongs
  // to a list whose contents start at Y 50.
  const ui::Point list{row.X - cell.RowBounds().X, row.Y - cell.RowBounds().Y};
  if (cell.View()) screen.DrawView(*cell.View(), list);
}

void DrawTextCell(const ScreenContext& screen, ui::TextCell& cell, ui::Rect row) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  const ui::Rect text = Inset(row, theme.Padding, 0);
  const bool detail = !cell.Detail().empty();
  // With a detail the text takes the upper 60 percent: a row 50 high gives 30 to the text and 20
  // to the detail. Without one the text is centred over the full height.
  const ui::Rect top{text.X, text.Y, text.Width, detail ? text.Height * 0.6 : text.Height};
  TextBlock::Line(cell.Text(), BodyFont(16), theme.Text).Draw(cr, top);
  if (detail) {
    TextBlock::Line(cell.Detail(), BodyFont(12), theme.SecondaryText, ui::TextAlignment::Start,
                    ui::TextAlignment::Start)
        .Draw(cr, ui::Rect{text.X, top.Y + top.Height, text.Width, text.Height - top.Height});
  }
}

void DrawSwitchCell(const ScreenContext& screen, ui::SwitchCell& cell, ui::Rect row) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  const ui::Rect text = Inset(row, theme.Padding, 0);
  // The 60 kept free on the right holds the track, 51 wide, and a gap of 9.
  TextBlock::Line(cell.Text(), BodyFont(16), theme.Text)
      .Draw(cr, ui::Rect{text.X, text.Y, std::max(0.0, text.Width - 60), text.Height});
  // A row 44 high gets a track 31 high that starts 6.5 below the row's top, and a knob 27 wide.
  // The knob's left edge lies 2 into the track when off and 51 - 27 - 2 = 22 when on, which leaves
  // a margin of 2 at either end.
  const double height = std::min(31.0, row.Height);
  const ui::Rect track{text.X + text.Width - 51, row.Y + (row.Height - height) / 2, 51, height};
  Fill(cr, track, cell.On() ? theme.SwitchOn : theme.SwitchOff, height / 2);
  const double knob = height - 4;
  const double x = cell.On() ? track.X + 51 - knob - 2 : track.X + 2;
  cairo_arc(cr, x + knob / 2, track.Y + height / 2, knob / 2, 0, 2 * std::numbers::pi);
  SetColor(cr, theme.Knob);
  cairo_fill(cr);
}

}  // namespace

void RegisterListDrawers(DrawerRegistry& registry) {
  registry.Register<ui::ListView>(DrawListView);
  registry.Register<ui::TableView>(DrawTableView);
  registry.Register<ui::ViewCell>(DrawViewCell);
  registry.Register<ui::TextCell>(DrawTextCell);
  registry.Register<ui::SwitchCell>(DrawSwitchCell);
}

}  // namespace platform::render
