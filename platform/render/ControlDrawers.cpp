/*
 * Paints single controls from their current properties, falling back to the screen theme for
 * colours that are unset. Each drawer gets the control's bounds, lays down a background and then
 * adds text, icon or shape on top, mostly through TextBlock and the painting helpers. Text fields
 * share one path: DrawField draws the border and DrawInputText the text or placeholder, while the
 * callers decide what text is shown. The drawers read the controls and keep no state between
 * calls; RegisterControlDrawers makes them known to the registry.
 */
#include "platform/render/ControlDrawers.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoaderImage.h"
#include "platform/ui/Picker.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"

namespace platform::render {
namespace {

// Builds one coloured run for each text run of the label and leaves wrapping, line limit and
// alignment to the TextBlock.
void DrawLabel(const ScreenContext& screen, ui::Label& label, ui::Rect bounds) {
  screen.FillBackground(label, bounds);
  const core::Color color = Or(label.TextColor(), screen.Theme().Text);
  const std::vector<ui::TextRun> runs = label.Runs();
  const ui::FormattedText formatted = label.GetFormattedText();
  TextBlock block;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // Runs and spans are matched by index, so a label with formatted text must give one run per
    // span, in the same order. A span without a colour takes the label's, and a label without one
    // takes the theme's.
    const core::Color spanColor =
        formatted.Spans.empty() ? color : Or(formatted.Spans[i].TextColor, color);
    block.Runs.push_back(ColoredRun{runs[i].Text, runs[i].RunFont, spanColor});
  }
  block.Mode = label.GetLineBreakMode();
  block.MaxLines = label.MaxLines();
  block.Horizontal = label.HorizontalTextAlignment();
  block.Vertical = label.VerticalTextAlignment();
  block.Draw(screen.Cairo(), bounds);
}

// A button draws its own background, rounded by its corner radius.
void DrawButton(const ScreenContext& screen, ui::Button& button, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  Fill(cr, bounds, button.BackgroundColor(), button.CornerRadius());
  const core::Color tint = screen.NativeColor(button, "TintColor", theme.Tint);
  // An explicit text colour wins even on a disabled button; the grey applies just when no colour
  // is set.
  const core::Color color = Or(button.TextColor(), button.IsEnabled() ? tint : theme.SecondaryText);
  ui::Rect text = Inset(bounds, 8, 0);
  if (!button.ImageSource().IsEmpty()) {
    // The icon is square, at most 24, and keeps 4 units free above and below; a button lower than
    // 8 gets size zero instead of a negative one.
    const double icon = std::max(0.0, std::min(bounds.Height - 8, 24.0));
    // For a button 100 wide and at least 32 high, the inset area is 84 and the icon 24, which
    // leaves 56 for the text after the gap of 4. Icon, gap and text then fill the area, so the
    // icon stands at its left edge. Without text the width is 0 and the icon is centred.
    const double textWidth = button.Text().empty() ? 0 : text.Width - icon - 4;
    DrawIcon(cr, button.ImageSource(),
             ui::Rect{text.X + (text.Width - icon - (textWidth > 0 ? textWidth + 4 : 0)) / 2,
                      bounds.Y + (bounds.Height - icon) / 2, icon, icon},
             std::nullopt);
    // Also taken when the button is too narrow to leave room for text beside the icon.
    if (textWidth <= 0) return;
    text = ui::Rect{text.X + icon + 4, text.Y, textWidth, text.Height};
  }
  TextBlock::Line(
      button.Text(),
      BodyFont(button.FontSize(), button.GetFontAttributes() == ui::FontAttributes::Bold), color,
      ui::TextAlignment::Center)
      .Draw(cr, text);
}

// The text of a field within the area, or its placeholder while it is empty.
void DrawInputText(const ScreenContext& screen, const ui::InputView& input,
                   const std::string& shown, ui::Rect area) {
  const ScreenTheme& theme = screen.Theme();
  // Emptiness is judged by the field's real text and not by the shown one, which may be masked.
  const bool empty = input.Text().empty();
  const core::Color color = empty ? theme.SecondaryText : Or(input.TextColor(), theme.Text);
  TextBlock::Line(empty ? input.Placeholder() : shown, BodyFont(input.FontSize()), color)
      .Draw(screen.Cairo(), area);
}

// A bordered field, its border in the tint while it has the focus.
void DrawField(const ScreenContext& screen, ui::InputView& input, const std::string& shown,
               ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  screen.FillBackground(input, bounds);
  // A one-unit line is centred on its path, so the half-unit inset keeps the border within the
  // bounds.
  RoundedRect(cr, Inset(bounds, 0.5, 0.5), 5);
  cairo_set_line_width(cr, 1);
  SetColor(cr, input.IsFocused() ? screen.Theme().Tint : screen.Theme().FieldBorder);
  cairo_stroke(cr);
  DrawInputText(screen, input, shown, Inset(bounds, 7, 0));
}

// Serves input views that have no drawer of their own; the text is shown as it is.
void DrawInputView(const ScreenContext& screen, ui::InputView& input, ui::Rect bounds) {
  DrawField(screen, input, input.Text(), bounds);
}

void DrawEntry(const ScreenContext& screen, ui::Entry& entry, ui::Rect bounds) {
  // Masking affects what is painted and leaves the entry's text unchanged.
  DrawField(screen, entry, entry.IsPassword() ? ui::Entry::Masked(entry.Text()) : entry.Text(),
            bounds);
}

// A search bar is a rounded grey field without a border.
void DrawSearchBar(const ScreenContext& screen, ui::SearchBar& search, ui::Rect bounds) {
  screen.FillBackground(search, bounds);
  Fill(screen.Cairo(), Inset(bounds, 4, 4), screen.Theme().FieldFill, 8);
  // The grey field is inset by 4, so the text starts 10 units inside its left edge.
  DrawInputText(screen, search, search.Text(), Inset(bounds, 14, 0));
}

void DrawSwitch(const ScreenContext& screen, ui::Switch& toggle, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  screen.FillBackground(toggle, bounds);
  // The track is at most 51 by 31, placed at the left of the bounds and centred vertically;
  // smaller bounds shrink it.
  const double width = std::min(bounds.Width, 51.0);
  const double height = std::min(bounds.Height, 31.0);
  const ui::Rect track{bounds.X, bounds.Y + (bounds.Height - height) / 2, width, height};
  Fill(cr, track, toggle.IsToggled() ? Or(toggle.OnColor(), theme.SwitchOn) : theme.SwitchOff,
       height / 2);
  // The knob keeps 2 units to the track's edge. At full size it is 27 wide and starts at 2 when
  // off and at 51 - 27 - 2 = 22 when on.
  const double knob = height - 4;
  const double x = toggle.IsToggled() ? track.X + width - knob - 2 : track.X + 2;
  cairo_arc(cr, x + knob / 2, track.Y + height / 2, knob / 2, 0, 2 * std::numbers::pi);
  SetColor(cr, theme.Knob);
  // Keeps the circle as the current path, so that the stroke below can outline it.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.5);
  SetColor(cr, theme.FieldBorder);
  cairo_stroke(cr);
}

void DrawPicker(const ScreenContext& screen, ui::Picker& picker, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  screen.FillBackground(picker, bounds);
  RoundedRect(cr, Inset(bounds, 0.5, 0.5), 5);
  cairo_set_line_width(cr, 1);
  SetColor(cr, theme.FieldBorder);
  cairo_stroke(cr);
  const int index = picker.SelectedIndex();
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // number. Without a valid choice the title is shown in grey, like a placeholder.
  const bool chosen = index >= 0 && static_cast<std::size_t>(index) < picker.Items().size();
  const std::string text =
      chosen ? picker.DisplayText(picker.Items()[static_cast<std::size_t>(index)]) : picker.Title();
  const ui::Rect inner = Inset(bounds, 7, 0);
  TextBlock::Line(text, BodyFont(theme.BodySize), chosen ? theme.Text : theme.SecondaryText)
      .Draw(cr, ui::Rect{inner.X, inner.Y, std::max(0.0, inner.Width - 16), inner.Height});
  TextBlock::Line("\u25BE", BodyFont(theme.BodySize), theme.SecondaryText, ui::TextAlignment::End)
      .Draw(cr, inner);
}

void DrawActivityIndicator(const ScreenContext& screen, ui::ActivityIndicator& indicator,
                           ui::Rect bounds) {
  screen.FillBackground(indicator, bounds);
  // A stopped indicator still shows its background.
  if (!indicator.IsRunning()) return;
  // Half of the shorter side, so the spinner fits in bounds that are not square.
  const double radius = std::min(bounds.Width, bounds.Height) / 2;
  DrawSpinner(screen.Cairo(), ui::Point{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2},
              radius, Or(indicator.Color(), screen.Theme().Spinner));
}

void DrawImage(const ScreenContext& screen, ui::Image& image, ui::Rect bounds) {
  screen.FillBackground(image, bounds);
  DrawIcon(screen.Cairo(), image.Source(), bounds, std::nullopt);
}

// Of a loader image's transformations, the last tint counts.
void DrawLoaderImage(const ScreenContext& screen, ui::LoaderImage& image, ui::Rect bounds) {
  screen.FillBackground(image, bounds);
  std::optional<core::Color> tint;
  for (const auto& transformation : image.GetTransformations()) {
    // Transformations of other kinds have no effect on the drawing here.
    if (const auto* tinting = dynamic_cast<const ui::TintTransform*>(transformation.get())) {
      tint = tinting->TintColor();
    }
  }
  DrawIcon(screen.Cairo(), image.Source(), bounds, tint);
}

void DrawBoxView(const ScreenContext& screen, ui::BoxView& box, ui::Rect bounds) {
  screen.FillBackground(box, bounds);
  Fill(screen.Cairo(), bounds, box.Color());
}

void DrawPlotView(const ScreenContext& screen, ui::PlotView& view, ui::Rect bounds) {
  screen.FillBackground(view, bounds);
  // The local shared pointer keeps the model alive until the drawing is done.
  const std::shared_ptr<plot::PlotModel> model = view.Model();
  if (!model || bounds.Width <= 0 || bounds.Height <= 0) return;
  cairo_t* cr = screen.Cairo();
  // The save and restore pair limits the clip to the chart, so later drawing on the same context
  // is not cut off by it.
  cairo_save(cr);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  screen.Plot().Render(*model, cr, bounds);
  cairo_restore(cr);
}

}  // namespace

// InputView is registered before Entry and SearchBar, which derive from it. An exact type match
// comes first, but for an unregistered subclass the registry takes the latest matching entry, so a
// subclass of Entry keeps the masking of DrawEntry.
void RegisterControlDrawers(DrawerRegistry& registry) {
  registry.Register<ui::Label>(DrawLabel);
  registry.Register<ui::Button>(DrawButton);
  registry.Register<ui::InputView>(DrawInputView);
  registry.Register<ui::Entry>(DrawEntry);
  registry.Register<ui::SearchBar>(DrawSearchBar);
  registry.Register<ui::Switch>(DrawSwitch);
  registry.Register<ui::Picker>(DrawPicker);
  registry.Register<ui::ActivityIndicator>(DrawActivityIndicator);
  registry.Register<ui::Image>(DrawImage);
  registry.Register<ui::LoaderImage>(DrawLoaderImage);
  registry.Register<ui::BoxView>(DrawBoxView);
  registry.Register<ui::PlotView>(DrawPlotView);
}

}  // namespace platform::render
