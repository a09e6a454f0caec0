/*
 * Paints dialogs over a window that has already been drawn, working out their boxes from the
 * window size on each call. Page alerts are measured first, so that the box fits its wrapped title
 * and message, and then painted from top to bottom. Action sheets of pages and of the dialog
 * service share DrawSheet, which stacks its boxes upwards from the bottom edge. Nothing is kept
 * between calls; the state comes from the PageDialog passed in or from the DialogService instance.
 */
#include "platform/render/DialogDrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/DialogService.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::render {
namespace {

// A sheet of buttons at the bottom of the window: a title, the options, a separate cancel.
void DrawSheet(const ScreenContext& screen, const std::string& title,
               const std::vector<std::string>& options,
               const std::optional<std::string>& destruction, const std::string& cancel,
               ui::Size window) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  const double margin = 8;
  const double row = theme.SheetRowHeight;
  const double width = window.Width - 2 * margin;
  std::vector<std::string> entries;
  // The destructive entry goes in front of the options, so index 0 identifies it in the loop
  // below.
  if (destruction) entries.push_back(*destruction);
  entries.insert(entries.end(), options.begin(), options.end());
  const double titleHeight = title.empty() ? 0 : 44;
  const double groupHeight = titleHeight + row * static_cast<double>(entries.size());
  // Tracks the lowest free edge. With a window 600 high and rows of 50, the cancel box covers 542
  // to 592 and the edge moves up to 534; a title and two options then take 44 + 100 and start at
  // 390.
  double bottom = window.Height - margin;
  if (!cancel.empty()) {
    const ui::Rect box{margin, bottom - row, width, row};
    Fill(cr, box, theme.DialogBackground, 14);
    TextBlock::Line(cancel, BodyFont(20, true), theme.Tint, ui::TextAlignment::Center)
        .Draw(cr, box);
    bottom -= row + margin;
  }
  // Without a title and entries there is no group to draw, and the cancel box stands alone.
  if (groupHeight <= 0) return;
  const ui::Rect group{margin, bottom - groupHeight, width, groupHeight};
  Fill(cr, group, theme.DialogBackground, 14);
  if (!title.empty()) {
    TextBlock::Line(title, BodyFont(13), theme.SecondaryText, ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{group.X, group.Y, group.Width, titleHeight});
  }
  double y = group.Y + titleHeight;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Draws a line above a row unless the row is at the very top of the group, so a first row gets
    // one just when a title stands above it.
    if (y > group.Y) HorizontalLine(cr, group.X, group.X + group.Width, y, theme.Separator);
    const bool destructive = destruction && i == 0;
    TextBlock::Line(entries[i], BodyFont(20), destructive ? theme.Destructive : theme.Tint,
                    ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{group.X, y, group.Width, row});
    y += row;
  }
}

}  // namespace

void DrawPageDialog(const ScreenContext& screen, const ui::PageDialog& dialog, ui::Size window) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  // The dimming comes first, because the dialog is painted over it.
  Fill(cr, ui::Rect{0, 0, window.Width, window.Height}, theme.Dim);
  if (dialog.Kind() == ui::PageDialogKind::ActionSheet) {
    DrawSheet(screen, dialog.Title(), dialog.Buttons(), dialog.Destruction(), dialog.Cancel(),
              window);
    // An action sheet has its own layout and needs none of the measuring below.
    return;
  }
  // Narrow windows shrink the box so that the theme's padding remains on both sides.
  const double width = std::min(theme.DialogWidth, window.Width - 2 * theme.Padding);
  const double inner = width - 2 * theme.Padding;
  const ui::Font titleFont = BodyFont(theme.BarTitleSize, true);
  const ui::Font messageFont = BodyFont(13);
  // Measured at the inner width with word wrap, the same width the title is drawn in below, and
  // rounded up so that the last line is not cut short. An empty title takes no height.
  const double titleHeight =
      dialog.Title().empty() ? 0
                             : std::ceil(ui::TextMeasurer::Measure(dialog.Title(), titleFont, inner,
                                                                   ui::LineBreakMode::WordWrap)
                                             .Height);
  const double messageHeight =
      dialog.Message().empty()
          ? 0
          : std::ceil(ui::TextMeasurer::Measure(dialog.Message(), messageFont, inner,
                                                ui::LineBreakMode::WordWrap)
                          .Height);
  const double buttons = 44;
  // From the top: 20 of space, the title, a gap of 4, the message, 20 of space and the button row.
  // The drawing offsets below repeat these numbers, so a change here must be made there too.
  const double height = 20 + titleHeight + 4 + messageHeight + 20 + buttons;
  const ui::Rect box{(window.Width - width) / 2, (window.Height - height) / 2, width, height};
  Fill(cr, box, theme.DialogBackground, 14);

  TextBlock title;
  title.Runs.push_back(ColoredRun{dialog.Title(), titleFont, theme.Text});
  title.Horizontal = ui::TextAlignment::Center;
  title.Draw(cr, ui::Rect{box.X + theme.Padding, box.Y + 20, inner, titleHeight});
  TextBlock message;
  message.Runs.push_back(ColoredRun{dialog.Message(), messageFont, theme.Text});
  message.Horizontal = ui::TextAlignment::Center;
  // The 24 is the top space of 20 plus the gap of 4 under the title.
  message.Draw(cr, ui::Rect{box.X + theme.Padding, box.Y + 24 + titleHeight, inner, messageHeight});

  const double top = box.Y + box.Height - buttons;
  HorizontalLine(cr, box.X, box.X + box.Width, top, theme.Separator);
  // Cancel comes first and accept, if there is one, to its right. The last label is drawn bold, so
  // a lone cancel button is bold and takes the full width.
  std::vector<std::string> labels{dialog.Cancel()};
  if (dialog.Accept()) labels.push_back(*dialog.Accept());
  const double slot = box.Width / static_cast<double>(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TextBlock::Line(labels[i], BodyFont(theme.BarTitleSize, i + 1 == labels.size()), theme.Tint,
                    ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{box.X + slot * static_cast<double>(i), top, slot, buttons});
  }
}

// Paints the loading overlay, then a toast, then the sheet, so where they overlap the later one
// covers the earlier. All three may be present at once.
void DrawDialogService(const ScreenContext& screen, ui::Size window) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  const dialogs::DialogService& service = dialogs::DialogService::Instance();
  const ui::Rect all{0, 0, window.Width, window.Height};
  if (const std::optional<dialogs::LoadingState> loading = service.Loading()) {
    switch (loading->Mask) {
      case dialogs::MaskType::Black:
        Fill(cr, all, core::Color::FromArgb(128, 0, 0, 0));
        break;
      case dialogs::MaskType::Gradient:
      case dialogs::MaskType::Default:
        Fill(cr, all, theme.Dim);
        break;
      case dialogs::MaskType::Clear:
      // These masks leave the window undimmed; the loading box itself is still drawn.
      case dialogs::MaskType::None:
        break;
    }
    const double size = 120;
    const ui::Rect box{(window.Width - size) / 2, (window.Height - size) / 2, size, size};
    Fill(cr, box, theme.OverlayBackground, 10);
    const bool titled = loading->Title && !loading->Title->empty();
    // With a title the spinner's centre moves up from 60 to 45, which makes room for the text line
    // starting at 78.
    DrawSpinner(cr, ui::Point{box.X + size / 2, box.Y + (titled ? 45 : size / 2)}, 18,
                theme.OverlayText);
    if (titled) {
      TextBlock::Line(*loading->Title, BodyFont(13), theme.OverlayText, ui::TextAlignment::Center)
          .Draw(cr, ui::Rect{box.X + 6, box.Y + 78, size - 12, 30});
    }
  }
  for (const dialogs::ToastState& toast : service.Toasts()) {
    // Toasts that are still waiting or already gone are passed over.
    if (!toast.Shown || toast.Hidden) continue;
    const double width = std::min(window.Width - 2 * theme.Padding, 320.0);
    const double inner = width - 2 * theme.Padding;
    const ui::Font font = BodyFont(theme.BodySize);
    const double height =
        std::ceil(ui::TextMeasurer::Measure(toast.Text, font, inner, ui::LineBreakMode::WordWrap)
                      .Height) +
        2 * 12;
    // The lower edge stays 80 units above the window's bottom, so longer text makes the toast grow
    // upwards.
    const ui::Rect box{(window.Width - width) / 2, window.Height - 80 - height, width, height};
    Fill(cr, box, theme.OverlayBackground, 8);
    TextBlock text;
    text.Runs.push_back(ColoredRun{toast.Text, font, theme.OverlayText});
    text.Horizontal = ui::TextAlignment::Center;
    text.Vertical = ui::TextAlignment::Center;
    text.Draw(cr, Inset(box, theme.Padding, 12));
    // Ends the loop after one toast, so several shown toasts do not cover each other.
    break;
  }
  if (const std::optional<dialogs::SheetState> sheet = service.Sheet()) {
    Fill(cr, all, theme.Dim);
    // A service sheet has no destructive entry, so its options are all drawn in the tint.
    DrawSheet(screen, sheet->Title, sheet->Options, std::nullopt, sheet->Cancel, window);
  }
}

}  // namespace platform::render
