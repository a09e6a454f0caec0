/*
 * Sizes a grid's tracks and places its children in them. Both the measure and the layout pass turn
 * the children into Cells, then hand them to Resolve, which settles the columns before the rows
 * because a child's height depends on the width its columns give it. Tracks are not kept between
 * passes. Only the outcome of the last measure is, in unboundedMeasure_, and LayoutChildren reads
 * it to decide whether the star tracks stay sized by content. Changes to the definitions or the
 * spacing therefore only need to invalidate the measure.
 */
#include "platform/ui/Grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty Grid::RowProperty = BindableProperty::CreateAttached<int, Grid>("Row", 0);
const BindableProperty Grid::ColumnProperty =
    BindableProperty::CreateAttached<int, Grid>("Column", 0);
const BindableProperty Grid::RowSpanProperty =
    BindableProperty::CreateAttached<int, Grid>("RowSpan", 1);
const BindableProperty Grid::ColumnSpanProperty =
    BindableProperty::CreateAttached<int, Grid>("ColumnSpan", 1);
const BindableProperty Grid::RowSpacingProperty =
    BindableProperty::Create<double, Grid>("RowSpacing", 6.0);
const BindableProperty Grid::ColumnSpacingProperty =
    BindableProperty::Create<double, Grid>("ColumnSpacing", 6.0);

namespace {

// A child spanning several tracks: what it needs across them.
struct SpanNeed {
  std::size_t First;
  std::size_t Count;
  double Length;
};

// Lengths of the tracks: fixed ones as given, auto ones by content, star ones sharing what is
// left of a bounded space by weight (in unbounded space they size by content). A spanning child
// that needs more than its content-sized tracks give spreads the rest evenly over them.
std::vector<double> ResolveTracks(std::vector<GridLength> definitions, std::size_t count,
                                  double available, double spacing,
                                  const std::function<double(std::size_t)>& contentSize,
                                  const std::vector<SpanNeed>& spans) {
  // Resolve passes a count no smaller than the definitions, so this only appends star tracks: two
  // definitions and a child in row 3 give four tracks.
  definitions.resize(count, GridLength::Star());
  std::vector<double> sizes(count, 0.0);
  // Marks the tracks that may grow for a spanning child. Absolute tracks keep their length, and
  // star tracks in bounded space get theirs at the end.
  std::vector<bool> byContent(count, false);
  const bool bounded = std::isfinite(available);
  double weights = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const GridLength& length = definitions[i];
    if (length.Unit == GridUnitType::Absolute) {
      sizes[i] = length.Value;
    } else if (length.Unit == GridUnitType::Auto || !bounded) {
      // A star track that lands here ignores its weight.
      sizes[i] = contentSize(i);
      byContent[i] = true;
    } else {
      weights += length.Value;
    }
  }
  // Needs are met in order, each seeing the growth caused by those before it. Bounded star tracks
  // still count as 0 here, so a child spanning an auto and a star track puts its whole shortfall
  // on the auto one. Example: a need of 100 over auto tracks of 20 and 30 with spacing 6 has 56,
  // so each track grows by 22, to 42 and 52.
  for (const SpanNeed& need : spans) {
    // Count is at least 2, as Resolve lists only children that span several tracks, so the
    // unsigned subtraction cannot wrap.
    double have = spacing * static_cast<double>(need.Count - 1);
    std::size_t flexible = 0;
    for (std::size_t i = need.First; i < need.First + need.Count && i < count; ++i) {
      have += sizes[i];
      if (byContent[i]) ++flexible;
    }
    // The test for no flexible track also keeps the division below from dividing by zero.
    if (need.Length <= have || flexible == 0) continue;
    const double extra = (need.Length - have) / static_cast<double>(flexible);
    for (std::size_t i = need.First; i < need.First + need.Count && i < count; ++i) {
      if (byContent[i]) sizes[i] += extra;
    }
  }
  // Runs last because the room for star tracks is known only once auto tracks have their final
  // size. With 300 available, spacing 6 and tracks of 100, one star and three stars, 112 is taken
  // and the remaining 188 splits into 47 and 141. If the weights add up to zero, the star tracks
  // stay at 0.
  if (bounded && weights > 0) {
    double fixed = spacing * static_cast<double>(count > 0 ? count - 1 : 0);
    for (std::size_t i = 0; i < count; ++i) {
      if (definitions[i].Unit != GridUnitType::Star) fixed += sizes[i];
    }
    // When fixed and auto tracks already overrun the space, star tracks shrink to 0 instead of
    // going negative.
    const double room = std::max(0.0, available - fixed);
    for (std::size_t i = 0; i < count; ++i) {
      if (definitions[i].Unit == GridUnitType::Star) {
        sizes[i] = room * definitions[i].Value / weights;
      }
    }
  }
  return sizes;
}

// Counts the gaps between the tracks but none after the last: tracks of 40 and 60 with spacing 6
// give 106. OnMeasure uses it over all the tracks for the grid's own size.
double SpanLength(const std::vector<double>& sizes, std::size_t first, std::size_t span,
                  double spacing) {
  double length = 0;
  for (std::size_t i = first; i < first + span && i < sizes.size(); ++i) length += sizes[i];
  return length + spacing * static_cast<double>(span > 0 ? span - 1 : 0);
}

// Unlike SpanLength, this adds a gap after each track passed: index 2 after tracks of 40 and 60
// with spacing 6 starts at 112.
double Offset(const std::vector<double>& sizes, std::size_t index, double spacing) {
  double offset = 0;
  for (std::size_t i = 0; i < index && i < sizes.size(); ++i) offset += sizes[i] + spacing;
  return offset;
}

}  // namespace

void Grid::SetRowDefinitions(std::vector<GridLength> rows) {
  rows_ = std::move(rows);
  InvalidateMeasure();
}

void Grid::SetColumnDefinitions(std::vector<GridLength> columns) {
  columns_ = std::move(columns);
  InvalidateMeasure();
}

// The child must not be null. Its cell is set first because the last line moves the pointer away,
// and so that the base class receives a child that already knows its place.
void Grid::Add(std::shared_ptr<View> child, int column, int row, int columnSpan, int rowSpan) {
  SetColumn(*child, column);
  SetRow(*child, row);
  SetColumnSpan(*child, columnSpan);
  SetRowSpan(*child, rowSpan);
  Layout::Add(std::move(child));
}

// Negative indices become 0 and spans below 1 become 1 before the cast, since a negative int would
// turn into a huge unsigned index. The cells hold raw pointers, so they serve one pass and must
// not outlive the children.
std::vector<Grid::Cell> Grid::Cells() const {
  std::vector<Cell> cells;
  for (View* child : VisibleChildren()) {
    cells.push_back(Cell{child, static_cast<std::size_t>(std::max(0, GetRow(*child))),
                         static_cast<std::size_t>(std::max(0, GetColumn(*child))),
                         static_cast<std::size_t>(std::max(1, GetRowSpan(*child))),
                         static_cast<std::size_t>(std::max(1, GetColumnSpan(*child)))});
  }
  return cells;
}

Grid::Tracks Grid::Resolve(const std::vector<Cell>& cells, double innerWidth,
                           double innerHeight) const {
  // The count starts at one and grows to the furthest edge of any cell: a child in column 1 with a
  // span of 2 makes at least three columns.
  std::size_t rowCount = std::max<std::size_t>(1, rows_.size());
  std::size_t columnCount = std::max<std::size_t>(1, columns_.size());
  for (const Cell& cell : cells) {
    rowCount = std::max(rowCount, cell.Row + cell.RowSpan);
    columnCount = std::max(columnCount, cell.Column + cell.ColumnSpan);
  }
  const double columnSpacing = ColumnSpacing();
  const double rowSpacing = RowSpacing();
  Tracks tracks;
  // Spanning children are kept apart from the content size of single tracks. Otherwise a wide
  // heading across three columns would force its whole width on the first.
  std::vector<SpanNeed> columnSpans;
  for (const Cell& cell : cells) {
    if (cell.ColumnSpan > 1) {
      columnSpans.push_back({cell.Column, cell.ColumnSpan,
                             cell.Child->MeasureWithMargin(kUnbounded, innerHeight).Width});
    }
  }
  tracks.Columns = ResolveTracks(
      columns_, columnCount, innerWidth, columnSpacing,
      [&](std::size_t column) {
        // Called only for content-sized columns. Children are measured with unbounded width to
        // learn the width they want, and a column with no single-span child gets 0.
        double width = 0;
        for (const Cell& cell : cells) {
          if (cell.Column == column && cell.ColumnSpan == 1) {
            width = std::max(width, cell.Child->MeasureWithMargin(kUnbounded, innerHeight).Width);
          }
        }
        return width;
      },
      columnSpans);
  // Reads tracks.Columns by reference, so it gives real widths only after the assignment above.
  auto cellWidth = [&](const Cell& cell) {
    return SpanLength(tracks.Columns, cell.Column, cell.ColumnSpan, columnSpacing);
  };
  std::vector<SpanNeed> rowSpans;
  for (const Cell& cell : cells) {
    if (cell.RowSpan > 1) {
      // Measured at the width of the resolved columns, gaps included, so that content whose height
      // follows its width, such as wrapped text, gets enough rows.
      rowSpans.push_back({cell.Row, cell.RowSpan,
                          cell.Child->MeasureWithMargin(cellWidth(cell), kUnbounded).Height});
    }
  }
  tracks.Rows = ResolveTracks(
      rows_, rowCount, innerHeight, rowSpacing,
      [&](std::size_t row) {
        double height = 0;
        for (const Cell& cell : cells) {
          if (cell.Row == row && cell.RowSpan == 1) {
            height =
                std::max(height, cell.Child->MeasureWithMargin(cellWidth(cell), kUnbounded).Height);
          }
        }
        return height;
      },
      rowSpans);
  return tracks;
}

Size Grid::OnMeasure(double widthConstraint, double heightConstraint) {
  const Thickness padding = Padding();
  const Tracks tracks =
      Resolve(Cells(), ConstraintLess(widthConstraint, padding.HorizontalThickness()),
              ConstraintLess(heightConstraint, padding.VerticalThickness()));
  // The size is what the tracks add up to, not the constraint. A bounded star track normally fills
  // the space, while a grid of auto tracks stays as small as its content.
  const Size size{
      SpanLength(tracks.Columns, 0, tracks.Columns.size(), ColumnSpacing()) +
          padding.HorizontalThickness(),
      SpanLength(tracks.Rows, 0, tracks.Rows.size(), RowSpacing()) + padding.VerticalThickness()};
  // Overwritten by each measure, so a later bounded one clears the flags and LayoutChildren goes
  // by the latest.
  unboundedMeasure_ =
      UnboundedMeasure{!std::isfinite(widthConstraint), !std::isfinite(heightConstraint), size};
  return size;
}

void Grid::LayoutChildren(double width, double height) {
  const Thickness padding = Padding();
  const std::vector<Cell> cells = Cells();
  // Placed at the size it asked for without bound (by a scroll view or a stack), the grid keeps
  // the tracks of that measure: its star tracks stay sized by content.
  auto same = [](double a, double b) { return std::abs(a - b) < 0.5; };
  // The half-unit tolerance absorbs rounding on the way from measure to arrange. Two star rows
  // with content of 50 and 150 and no spacing measure 200 in a scroll view; arranged at 200 they
  // keep those heights, where a bounded resolve would make both 100 and squeeze the second. Width
  // and height are judged separately.
  const bool widthAsMeasured =
      unboundedMeasure_.Width && same(width, unboundedMeasure_.Result.Width);
  const bool heightAsMeasured =
      unboundedMeasure_.Height && same(height, unboundedMeasure_.Result.Height);
  const Tracks tracks = Resolve(
      cells, widthAsMeasured ? kUnbounded : std::max(0.0, width - padding.HorizontalThickness()),
      heightAsMeasured ? kUnbounded : std::max(0.0, height - padding.VerticalThickness()));
  const double columnSpacing = ColumnSpacing();
  const double rowSpacing = RowSpacing();
  // Slots are in the grid's own coordinates, and a spanning child's slot includes the gaps it
  // crosses.
  for (const Cell& cell : cells) {
    cell.Child->ArrangeInSlot(
        Rect{padding.Left + Offset(tracks.Columns, cell.Column, columnSpacing),
             padding.Top + Offset(tracks.Rows, cell.Row, rowSpacing),
             SpanLength(tracks.Columns, cell.Column, cell.ColumnSpan, columnSpacing),
             SpanLength(tracks.Rows, cell.Row, cell.RowSpan, rowSpacing)});
  }
}

void Grid::OnPropertyChanged(const BindableProperty& property) {
  Layout::OnPropertyChanged(property);
  // Properties are told apart by address, as each is a single static object.
  if (&property == &RowSpacingProperty || &property == &ColumnSpacingProperty) {
    InvalidateMeasure();
  }
}

}  // namespace platform::ui
