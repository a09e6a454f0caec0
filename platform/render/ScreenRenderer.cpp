#include "platform/render/ScreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/Entry.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoaderImage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/Picker.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabbedPage.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::render {
namespace {

struct ContextDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

void SetColor(cairo_t* cr, core::Color color) {
  cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A);
}

core::Color Or(core::Color color, core::Color fallback) {
  return color.IsDefault() ? fallback : color;
}

void RoundedRect(cairo_t* cr, const ui::Rect& r, double radius) {
  radius = std::clamp(radius, 0.0, std::min(r.Width, r.Height) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    return;
  }
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.X + r.Width - radius, r.Y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, r.X + r.Width - radius, r.Y + r.Height - radius, radius, 0, pi / 2);
  cairo_arc(cr, r.X + radius, r.Y + r.Height - radius, radius, pi / 2, pi);
  cairo_arc(cr, r.X + radius, r.Y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void Fill(cairo_t* cr, const ui::Rect& r, core::Color color, double radius = 0) {
  if (color.IsDefault()) return;
  RoundedRect(cr, r, radius);
  SetColor(cr, color);
  cairo_fill(cr);
}

void HorizontalLine(cairo_t* cr, double x1, double x2, double y, core::Color color) {
  cairo_move_to(cr, x1, y + 0.5);
  cairo_line_to(cr, x2, y + 0.5);
  cairo_set_line_width(cr, 1);
  SetColor(cr, color);
  cairo_stroke(cr);
}

ui::Rect Offset(const ui::Rect& r, ui::Point origin) {
  return ui::Rect{r.X + origin.X, r.Y + origin.Y, r.Width, r.Height};
}

ui::Rect Inset(const ui::Rect& r, double dx, double dy) {
  return ui::Rect{r.X + dx, r.Y + dy, std::max(0.0, r.Width - 2 * dx),
                  std::max(0.0, r.Height - 2 * dy)};
}

// The bitmap drawn to fit the bounds with its aspect kept, centred.
void DrawBitmap(cairo_t* cr, const ui::Bitmap& bitmap, const ui::Rect& bounds) {
  if (bitmap.Width <= 0 || bitmap.Height <= 0 || bounds.Width <= 0 || bounds.Height <= 0) return;
  std::vector<uint32_t> pixels = bitmap.Pixels;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.Width,
      bitmap.Height, bitmap.Width * 4);
  const double scale = std::min(bounds.Width / bitmap.Width, bounds.Height / bitmap.Height);
  cairo_save(cr);
  cairo_translate(cr, bounds.X + (bounds.Width - bitmap.Width * scale) / 2,
                  bounds.Y + (bounds.Height - bitmap.Height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void DrawIcon(cairo_t* cr, const ui::ImageSource& source, const ui::Rect& bounds,
              std::optional<core::Color> tint) {
  const std::shared_ptr<const ui::Bitmap> bitmap = ui::ImageLoader::Load(source);
  if (!bitmap) return;
  if (tint && !bitmap->IsPlaceholder) {
    DrawBitmap(cr, ui::ImageLoader::Tint(*bitmap, *tint), bounds);
  } else {
    DrawBitmap(cr, *bitmap, bounds);
  }
}

void DrawSpinner(cairo_t* cr, ui::Point centre, double radius, core::Color color) {
  constexpr int kSpokes = 8;
  cairo_set_line_width(cr, std::max(1.5, radius / 4));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < kSpokes; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSpokes;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    cairo_move_to(cr, centre.X + c * radius * 0.45, centre.Y + s * radius * 0.45);
    cairo_line_to(cr, centre.X + c * radius, centre.Y + s * radius);
    cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A * (0.25 + 0.75 * i / kSpokes));
    cairo_stroke(cr);
  }
}

// One dot per character: what a password field shows.
std::string Masked(const std::string& text) {
  std::string masked;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) masked += "\u2022";
  }
  return masked;
}

ui::Font BodyFont(double size, bool bold = false) { return ui::Font{"", size, bold}; }

}  // namespace

ScreenRenderer::ScreenRenderer(ScreenTheme theme) : theme_(theme) {}

ScreenRenderer::~ScreenRenderer() = default;

ImageSurface ScreenRenderer::Render(ui::Size window) const {
  ImageSurface image(static_cast<int>(std::ceil(window.Width)),
                     static_cast<int>(std::ceil(window.Height)));
  const std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(image.Native()));
  Draw(cr.get(), window);
  return image;
}

void ScreenRenderer::RenderToPng(ui::Size window, const std::string& path) const {
  Render(window).WriteToPng(path);
}

void ScreenRenderer::Draw(cairo_t* cr, ui::Size window) const {
  const ui::Rect all{0, 0, window.Width, window.Height};
  Fill(cr, all, theme_.WindowBackground);
  if (ui::Application* application = ui::Application::Current()) {
    std::vector<std::shared_ptr<ui::Page>> pages;
    if (application->MainPage()) pages.push_back(application->MainPage());
    pages.insert(pages.end(), application->ModalStack().begin(), application->ModalStack().end());
    for (const auto& page : pages) {
      if (page->Width() < 0) continue;
      // A page on top hides what is beneath it.
      Fill(cr, page->Bounds(), theme_.WindowBackground);
      DrawPage(cr, *page, ui::Point{});
    }
  }
  if (const auto dialog = ui::PageDialogQueue::Instance().Front()) {
    DrawPageDialog(cr, *dialog, window);
  }
  DrawDialogService(cr, window);
}

core::Color ScreenRenderer::NativeColor(ui::VisualElement& element, const std::string& property,
                                        core::Color fallback) const {
  const std::optional<core::Color> color =
      ui::RendererRegistry::RendererFor(element).View().GetColor(property);
  return color ? *color : fallback;
}

void ScreenRenderer::DrawPage(cairo_t* cr, ui::Page& page, ui::Point origin) const {
  if (!page.IsVisible() || page.Width() < 0) return;
  const ui::Rect bounds = Offset(page.Bounds(), origin);
  const ui::Point inner{bounds.X, bounds.Y};
  Fill(cr, bounds, page.BackgroundColor());
  if (auto* navigation = dynamic_cast<ui::NavigationPage*>(&page)) {
    DrawPage(cr, *navigation->CurrentPage(), inner);
    DrawNavigationBar(cr, *navigation,
                      ui::Rect{bounds.X, bounds.Y, bounds.Width, ui::NavigationPage::kBarHeight});
  } else if (auto* tabbed = dynamic_cast<ui::TabbedPage*>(&page)) {
    if (tabbed->CurrentPage()) DrawPage(cr, *tabbed->CurrentPage(), inner);
    const double height = std::min(bounds.Height, ui::TabbedPage::kTabBarHeight);
    DrawTabBar(cr, *tabbed,
               ui::Rect{bounds.X, bounds.Y + bounds.Height - height, bounds.Width, height});
  } else if (auto* carousel = dynamic_cast<ui::CarouselPage*>(&page)) {
    if (carousel->CurrentPage()) DrawPage(cr, *carousel->CurrentPage(), inner);
    DrawCarouselIndicator(cr, *carousel, bounds);
  } else if (auto* multi = dynamic_cast<ui::MultiPage*>(&page)) {
    if (multi->CurrentPage()) DrawPage(cr, *multi->CurrentPage(), inner);
  } else if (auto* flyout = dynamic_cast<ui::FlyoutPage*>(&page)) {
    if (flyout->Detail()) DrawPage(cr, *flyout->Detail(), inner);
    if (flyout->IsPresented() && flyout->Flyout()) {
      Fill(cr, bounds, theme_.Dim);
      Fill(cr, Offset(flyout->Flyout()->Bounds(), inner), theme_.WindowBackground);
      DrawPage(cr, *flyout->Flyout(), inner);
    }
  } else if (auto* content = dynamic_cast<ui::ContentPage*>(&page)) {
    if (content->Content()) DrawView(cr, *content->Content(), inner);
  }
}

void ScreenRenderer::DrawView(cairo_t* cr, ui::View& view, ui::Point origin) const {
  if (!view.IsVisible() || view.Width() < 0) return;
  const ui::Rect bounds = Offset(view.Bounds(), origin);
  const ui::Point inner{bounds.X, bounds.Y};
  const bool translucent = view.Opacity() < 1.0;
  if (translucent) cairo_push_group(cr);
  cairo_save(cr);

  if (auto* frame = dynamic_cast<ui::Frame*>(&view)) {
    DrawFrame(cr, *frame, bounds);
  } else if (auto* rounded = dynamic_cast<ui::RoundedCornerView*>(&view)) {
    // The renderer's layer holds the radius once the renderer has taken it.
    const double layer = ui::RendererRegistry::RendererFor(*rounded).View().CornerRadius();
    const double radius = layer > 0 ? layer : rounded->CornerRadius();
    RoundedRect(cr, bounds, radius);
    cairo_clip(cr);
    Fill(cr, bounds, view.BackgroundColor());
  } else if (dynamic_cast<ui::Button*>(&view) == nullptr) {
    Fill(cr, bounds, view.BackgroundColor());
  }

  if (auto* label = dynamic_cast<ui::Label*>(&view)) {
    DrawLabel(cr, *label, bounds);
  } else if (auto* button = dynamic_cast<ui::Button*>(&view)) {
    DrawButton(cr, *button, bounds);
  } else if (auto* input = dynamic_cast<ui::InputView*>(&view)) {
    DrawInput(cr, *input, bounds);
  } else if (auto* toggle = dynamic_cast<ui::Switch*>(&view)) {
    DrawSwitch(cr, *toggle, bounds);
  } else if (auto* picker = dynamic_cast<ui::Picker*>(&view)) {
    DrawPicker(cr, *picker, bounds);
  } else if (auto* indicator = dynamic_cast<ui::ActivityIndicator*>(&view)) {
    DrawActivityIndicator(cr, *indicator, bounds);
  } else if (auto* image = dynamic_cast<ui::Image*>(&view)) {
    DrawImage(cr, *image, bounds);
  } else if (auto* box = dynamic_cast<ui::BoxView*>(&view)) {
    Fill(cr, bounds, box->Color());
  } else if (auto* plot = dynamic_cast<ui::PlotView*>(&view)) {
    DrawPlotView(cr, *plot, bounds);
  } else if (auto* list = dynamic_cast<ui::ListView*>(&view)) {
    DrawList(cr, *list, bounds);
  } else if (auto* table = dynamic_cast<ui::TableView*>(&view)) {
    DrawTable(cr, *table, bounds);
  } else if (auto* content = dynamic_cast<ui::ContentView*>(&view)) {
    if (content->Content()) DrawView(cr, *content->Content(), inner);
  } else if (auto* scroll = dynamic_cast<ui::ScrollView*>(&view)) {
    cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
    cairo_clip(cr);
    if (scroll->Content()) DrawView(cr, *scroll->Content(), inner);
  } else if (auto* layout = dynamic_cast<ui::Layout*>(&view)) {
    for (const auto& child : layout->Children()) DrawView(cr, *child, inner);
  }

  cairo_restore(cr);
  if (translucent) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::clamp(view.Opacity(), 0.0, 1.0));
  }
}

void ScreenRenderer::DrawNavigationBar(cairo_t* cr, ui::NavigationPage& page, ui::Rect bar) const {
  // The bar is the navigation page's native bar when its renderer has one; it took the bar
  // appearance of the moment it was made.
  ui::Renderer& renderer = ui::RendererRegistry::RendererFor(page);
  const auto* navigation = dynamic_cast<ui::NavigationPageRenderer*>(&renderer);
  const ui::NativeView fresh("NavigationBar");
  const ui::NativeView& native = navigation != nullptr ? navigation->Bar() : fresh;
  const core::Color background = native.GetColor("BarTintColor").value_or(theme_.BarBackground);
  const core::Color tint = native.GetColor("TintColor").value_or(theme_.Tint);
  const core::Color title = native.GetColor("TitleTextColor").value_or(theme_.Text);
  Fill(cr, bar, background);
  HorizontalLine(cr, bar.X, bar.X + bar.Width, bar.Y + bar.Height - 1, theme_.Separator);

  const double side = bar.Width / 4;
  if (page.HasBackButton()) {
    const auto& stack = page.Stack();
    const std::string previous = stack[stack.size() - 2]->Title();
    TextBlock::Line("\u2039 " + (previous.empty() ? std::string("Back") : previous),
                    BodyFont(theme_.BarTitleSize), tint)
        .Draw(cr, ui::Rect{bar.X + 8, bar.Y, side, bar.Height});
  }
  TextBlock::Line(page.BarTitle(), BodyFont(theme_.BarTitleSize, true), title,
                  ui::TextAlignment::Center)
      .Draw(cr, ui::Rect{bar.X + side, bar.Y, bar.Width - 2 * side, bar.Height});

  // Toolbar items from the right edge inwards, the first item outermost.
  double right = bar.X + bar.Width - 8;
  for (const auto& item : page.BarToolbarItems()) {
    const core::Color color = item->IsEnabled() ? tint : theme_.SecondaryText;
    if (item->Text().empty() && !item->IconImageSource().IsEmpty()) {
      const double size = 24;
      DrawIcon(cr, item->IconImageSource(),
               ui::Rect{right - size, bar.Y + (bar.Height - size) / 2, size, size}, color);
      right -= size + 12;
      continue;
    }
    const ui::Font font = BodyFont(theme_.BarTitleSize);
    const double width =
        std::min(side, std::ceil(ui::TextMeasurer::SingleLineSize(item->Text(), font).Width));
    TextBlock::Line(item->Text(), font, color, ui::TextAlignment::End)
        .Draw(cr, ui::Rect{right - width, bar.Y, width, bar.Height});
    right -= width + 12;
  }
}

void ScreenRenderer::DrawTabBar(cairo_t* cr, ui::TabbedPage& page, ui::Rect bar) const {
  Fill(cr, bar, theme_.BarBackground);
  HorizontalLine(cr, bar.X, bar.X + bar.Width, bar.Y, theme_.Separator);
  const std::vector<ui::TabbedPage::Tab> tabs = page.Tabs();
  if (tabs.empty()) return;
  const double width = bar.Width / static_cast<double>(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const ui::TabbedPage::Tab& tab = tabs[i];
    const core::Color color = tab.IsCurrent ? theme_.Tint : theme_.SecondaryText;
    const ui::Rect slot{bar.X + width * static_cast<double>(i), bar.Y, width, bar.Height};
    const double icon = 25;
    if (!tab.Icon.IsEmpty()) {
      DrawIcon(cr, tab.Icon, ui::Rect{slot.X + (slot.Width - icon) / 2, slot.Y + 5, icon, icon},
               color);
    }
    TextBlock::Line(tab.Title, BodyFont(theme_.TabTitleSize), color, ui::TextAlignment::Center,
                    tab.Icon.IsEmpty() ? ui::TextAlignment::Center : ui::TextAlignment::End)
        .Draw(cr, Inset(slot, 2, 3));
  }
}

void ScreenRenderer::DrawCarouselIndicator(cairo_t* cr, const ui::CarouselPage& page,
                                           ui::Rect area) const {
  const std::size_t count = page.Children().size();
  if (count < 2) return;
  const double dot = 8;
  const double gap = 8;
  const double total = static_cast<double>(count) * dot + static_cast<double>(count - 1) * gap;
  const double y = area.Y + area.Height - 20;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = area.X + (area.Width - total) / 2 + static_cast<double>(i) * (dot + gap);
    cairo_arc(cr, x + dot / 2, y, dot / 2, 0, 2 * std::numbers::pi);
    SetColor(cr, static_cast<int>(i) == page.Position() ? theme_.Text : theme_.Separator);
    cairo_fill(cr);
  }
}

void ScreenRenderer::DrawLabel(cairo_t* cr, const ui::Label& label, ui::Rect bounds) const {
  const core::Color color = Or(label.TextColor(), theme_.Text);
  const std::vector<ui::TextRun> runs = label.Runs();
  const ui::FormattedText formatted = label.GetFormattedText();
  TextBlock block;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const core::Color spanColor =
        formatted.Spans.empty() ? color : Or(formatted.Spans[i].TextColor, color);
    block.Runs.push_back(ColoredRun{runs[i].Text, runs[i].RunFont, spanColor});
  }
  block.Mode = label.GetLineBreakMode();
  block.MaxLines = label.MaxLines();
  block.Horizontal = label.HorizontalTextAlignment();
  block.Vertical = label.VerticalTextAlignment();
  block.Draw(cr, bounds);
}

void ScreenRenderer::DrawButton(cairo_t* cr, ui::Button& button, ui::Rect bounds) const {
  Fill(cr, bounds, button.BackgroundColor(), button.CornerRadius());
  const core::Color tint = NativeColor(button, "TintColor", theme_.Tint);
  const core::Color color =
      Or(button.TextColor(), button.IsEnabled() ? tint : theme_.SecondaryText);
  ui::Rect text = Inset(bounds, 8, 0);
  if (!button.ImageSource().IsEmpty()) {
    const double icon = std::max(0.0, std::min(bounds.Height - 8, 24.0));
    const double textWidth = button.Text().empty() ? 0 : text.Width - icon - 4;
    DrawIcon(cr, button.ImageSource(),
             ui::Rect{text.X + (text.Width - icon - (textWidth > 0 ? textWidth + 4 : 0)) / 2,
                      bounds.Y + (bounds.Height - icon) / 2, icon, icon},
             std::nullopt);
    if (textWidth <= 0) return;
    text = ui::Rect{text.X + icon + 4, text.Y, textWidth, text.Height};
  }
  TextBlock::Line(
      button.Text(),
      BodyFont(button.FontSize(), button.GetFontAttributes() == ui::FontAttributes::Bold), color,
      ui::TextAlignment::Center)
      .Draw(cr, text);
}

void ScreenRenderer::DrawInput(cairo_t* cr, const ui::InputView& input, ui::Rect bounds) const {
  const bool search = dynamic_cast<const ui::SearchBar*>(&input) != nullptr;
  if (search) {
    Fill(cr, Inset(bounds, 4, 4), theme_.FieldFill, 8);
  } else {
    RoundedRect(cr, Inset(bounds, 0.5, 0.5), 5);
    cairo_set_line_width(cr, 1);
    SetColor(cr, input.IsFocused() ? theme_.Tint : theme_.FieldBorder);
    cairo_stroke(cr);
  }
  const auto* entry = dynamic_cast<const ui::Entry*>(&input);
  const bool empty = input.Text().empty();
  const std::string shown = empty                                     ? input.Placeholder()
                            : entry != nullptr && entry->IsPassword() ? Masked(input.Text())
                                                                      : input.Text();
  const core::Color color = empty ? theme_.SecondaryText : Or(input.TextColor(), theme_.Text);
  TextBlock::Line(shown, BodyFont(input.FontSize()), color)
      .Draw(cr, Inset(bounds, search ? 14 : 7, 0));
}

void ScreenRenderer::DrawSwitch(cairo_t* cr, const ui::Switch& toggle, ui::Rect bounds) const {
  const double width = std::min(bounds.Width, 51.0);
  const double height = std::min(bounds.Height, 31.0);
  const ui::Rect track{bounds.X, bounds.Y + (bounds.Height - height) / 2, width, height};
  Fill(cr, track, toggle.IsToggled() ? Or(toggle.OnColor(), theme_.SwitchOn) : theme_.SwitchOff,
       height / 2);
  const double knob = height - 4;
  const double x = toggle.IsToggled() ? track.X + width - knob - 2 : track.X + 2;
  cairo_arc(cr, x + knob / 2, track.Y + height / 2, knob / 2, 0, 2 * std::numbers::pi);
  SetColor(cr, theme_.Knob);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.5);
  SetColor(cr, theme_.FieldBorder);
  cairo_stroke(cr);
}

void ScreenRenderer::DrawPicker(cairo_t* cr, const ui::Picker& picker, ui::Rect bounds) const {
  RoundedRect(cr, Inset(bounds, 0.5, 0.5), 5);
  cairo_set_line_width(cr, 1);
  SetColor(cr, theme_.FieldBorder);
  cairo_stroke(cr);
  const int index = picker.SelectedIndex();
  const bool chosen = index >= 0 && static_cast<std::size_t>(index) < picker.Items().size();
  const std::string text =
      chosen ? picker.DisplayText(picker.Items()[static_cast<std::size_t>(index)]) : picker.Title();
  const ui::Rect inner = Inset(bounds, 7, 0);
  TextBlock::Line(text, BodyFont(theme_.BodySize), chosen ? theme_.Text : theme_.SecondaryText)
      .Draw(cr, ui::Rect{inner.X, inner.Y, std::max(0.0, inner.Width - 16), inner.Height});
  TextBlock::Line("\u25BE", BodyFont(theme_.BodySize), theme_.SecondaryText, ui::TextAlignment::End)
      .Draw(cr, inner);
}

void ScreenRenderer::DrawActivityIndicator(cairo_t* cr, const ui::ActivityIndicator& indicator,
                                           ui::Rect bounds) const {
  if (!indicator.IsRunning()) return;
  const double radius = std::min(bounds.Width, bounds.Height) / 2;
  DrawSpinner(cr, ui::Point{bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}, radius,
              Or(indicator.Color(), theme_.Spinner));
}

void ScreenRenderer::DrawImage(cairo_t* cr, const ui::Image& image, ui::Rect bounds) const {
  std::optional<core::Color> tint;
  if (const auto* loaded = dynamic_cast<const ui::LoaderImage*>(&image)) {
    for (const auto& transformation : loaded->GetTransformations()) {
      if (const auto* tinting = dynamic_cast<const ui::TintTransform*>(transformation.get())) {
        tint = tinting->TintColor();
      }
    }
  }
  DrawIcon(cr, image.Source(), bounds, tint);
}

void ScreenRenderer::DrawFrame(cairo_t* cr, const ui::Frame& frame, ui::Rect bounds) const {
  const double radius = frame.CornerRadius() >= 0 ? frame.CornerRadius() : 5.0;
  if (frame.HasShadow()) {
    Fill(cr, ui::Rect{bounds.X + 1, bounds.Y + 2, bounds.Width, bounds.Height}, theme_.Shadow,
         radius);
  }
  Fill(cr, bounds, Or(frame.BackgroundColor(), theme_.WindowBackground), radius);
  if (!frame.BorderColor().IsDefault()) {
    RoundedRect(cr, Inset(bounds, 0.5, 0.5), radius);
    cairo_set_line_width(cr, 1);
    SetColor(cr, frame.BorderColor());
    cairo_stroke(cr);
  }
}

void ScreenRenderer::DrawPlotView(cairo_t* cr, const ui::PlotView& view, ui::Rect bounds) const {
  const std::shared_ptr<plot::PlotModel> model = view.Model();
  if (!model || bounds.Width <= 0 || bounds.Height <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  plot_.Render(*model, cr, Rect{bounds.X, bounds.Y, bounds.Width, bounds.Height});
  cairo_restore(cr);
}

void ScreenRenderer::DrawList(cairo_t* cr, ui::ListView& list, ui::Rect bounds) const {
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  const ui::Point inner{bounds.X, bounds.Y};
  if (list.Header()) DrawView(cr, *list.Header(), inner);
  for (const auto& cell : list.RealizedCells()) {
    const ui::Rect row = Offset(cell->RowBounds(), inner);
    if (row.Width < 0) continue;
    DrawCell(cr, *cell, row, inner);
  }
  if (list.IsRefreshing()) {
    DrawSpinner(cr, ui::Point{bounds.X + bounds.Width / 2, bounds.Y + 20}, 10, theme_.Spinner);
  }
}

void ScreenRenderer::DrawTable(cairo_t* cr, ui::TableView& table, ui::Rect bounds) const {
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  const ui::Point inner{bounds.X, bounds.Y};
  double y = bounds.Y;
  for (const auto& section : table.Root()) {
    const ui::Rect title{bounds.X + theme_.Padding, y, bounds.Width - 2 * theme_.Padding,
                         ui::TableView::kSectionTitleHeight};
    TextBlock::Line(section->Title(), BodyFont(12), theme_.SecondaryText, ui::TextAlignment::Start,
                    ui::TextAlignment::End)
        .Draw(cr, Inset(title, 0, 4));
    y += ui::TableView::kSectionTitleHeight;
    for (const auto& cell : section->Cells()) {
      const ui::Rect row = Offset(cell->RowBounds(), inner);
      if (row.Width < 0) continue;
      DrawCell(cr, *cell, row, inner);
      y = row.Y + row.Height;
    }
  }
}

void ScreenRenderer::DrawCell(cairo_t* cr, ui::Cell& cell, ui::Rect row, ui::Point origin) const {
  const ui::Rect text = Inset(row, theme_.Padding, 0);
  if (auto* viewCell = dynamic_cast<ui::ViewCell*>(&cell)) {
    if (viewCell->View()) DrawView(cr, *viewCell->View(), origin);
  } else if (const auto* textCell = dynamic_cast<const ui::TextCell*>(&cell)) {
    const bool detail = !textCell->Detail().empty();
    const ui::Rect top{text.X, text.Y, text.Width, detail ? text.Height * 0.6 : text.Height};
    TextBlock::Line(textCell->Text(), BodyFont(16), theme_.Text).Draw(cr, top);
    if (detail) {
      TextBlock::Line(textCell->Detail(), BodyFont(12), theme_.SecondaryText,
                      ui::TextAlignment::Start, ui::TextAlignment::Start)
          .Draw(cr, ui::Rect{text.X, top.Y + top.Height, text.Width, text.Height - top.Height});
    }
  } else if (const auto* switchCell = dynamic_cast<const ui::SwitchCell*>(&cell)) {
    TextBlock::Line(switchCell->Text(), BodyFont(16), theme_.Text)
        .Draw(cr, ui::Rect{text.X, text.Y, std::max(0.0, text.Width - 60), text.Height});
    const double height = std::min(31.0, row.Height);
    const ui::Rect track{text.X + text.Width - 51, row.Y + (row.Height - height) / 2, 51, height};
    Fill(cr, track, switchCell->On() ? theme_.SwitchOn : theme_.SwitchOff, height / 2);
    const double knob = height - 4;
    const double x = switchCell->On() ? track.X + 51 - knob - 2 : track.X + 2;
    cairo_arc(cr, x + knob / 2, track.Y + height / 2, knob / 2, 0, 2 * std::numbers::pi);
    SetColor(cr, theme_.Knob);
    cairo_fill(cr);
  }
  HorizontalLine(cr, row.X + theme_.Padding, row.X + row.Width, row.Y + row.Height - 1,
                 theme_.Separator);
}

void ScreenRenderer::DrawPageDialog(cairo_t* cr, const ui::PageDialog& dialog,
                                    ui::Size window) const {
  Fill(cr, ui::Rect{0, 0, window.Width, window.Height}, theme_.Dim);
  if (dialog.Kind() == ui::PageDialogKind::ActionSheet) {
    DrawSheet(cr, dialog.Title(), dialog.Buttons(), dialog.Destruction(), dialog.Cancel(), window);
    return;
  }
  const double width = std::min(theme_.DialogWidth, window.Width - 2 * theme_.Padding);
  const double inner = width - 2 * theme_.Padding;
  const ui::Font titleFont = BodyFont(theme_.BarTitleSize, true);
  const ui::Font messageFont = BodyFont(13);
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
  const double height = 20 + titleHeight + 4 + messageHeight + 20 + buttons;
  const ui::Rect box{(window.Width - width) / 2, (window.Height - height) / 2, width, height};
  Fill(cr, box, theme_.DialogBackground, 14);

  TextBlock title;
  title.Runs.push_back(ColoredRun{dialog.Title(), titleFont, theme_.Text});
  title.Horizontal = ui::TextAlignment::Center;
  title.Draw(cr, ui::Rect{box.X + theme_.Padding, box.Y + 20, inner, titleHeight});
  TextBlock message;
  message.Runs.push_back(ColoredRun{dialog.Message(), messageFont, theme_.Text});
  message.Horizontal = ui::TextAlignment::Center;
  message.Draw(cr,
               ui::Rect{box.X + theme_.Padding, box.Y + 24 + titleHeight, inner, messageHeight});

  const double top = box.Y + box.Height - buttons;
  HorizontalLine(cr, box.X, box.X + box.Width, top, theme_.Separator);
  std::vector<std::string> labels{dialog.Cancel()};
  if (dialog.Accept()) labels.push_back(*dialog.Accept());
  const double slot = box.Width / static_cast<double>(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TextBlock::Line(labels[i], BodyFont(theme_.BarTitleSize, i + 1 == labels.size()), theme_.Tint,
                    ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{box.X + slot * static_cast<double>(i), top, slot, buttons});
  }
}

void ScreenRenderer::DrawSheet(cairo_t* cr, const std::string& title,
                               const std::vector<std::string>& options,
                               const std::optional<std::string>& destruction,
                               const std::string& cancel, ui::Size window) const {
  const double margin = 8;
  const double row = theme_.SheetRowHeight;
  const double width = window.Width - 2 * margin;
  std::vector<std::string> entries;
  if (destruction) entries.push_back(*destruction);
  entries.insert(entries.end(), options.begin(), options.end());
  const double titleHeight = title.empty() ? 0 : 44;
  const double groupHeight = titleHeight + row * static_cast<double>(entries.size());
  double bottom = window.Height - margin;
  if (!cancel.empty()) {
    const ui::Rect box{margin, bottom - row, width, row};
    Fill(cr, box, theme_.DialogBackground, 14);
    TextBlock::Line(cancel, BodyFont(20, true), theme_.Tint, ui::TextAlignment::Center)
        .Draw(cr, box);
    bottom -= row + margin;
  }
  if (groupHeight <= 0) return;
  const ui::Rect group{margin, bottom - groupHeight, width, groupHeight};
  Fill(cr, group, theme_.DialogBackground, 14);
  if (!title.empty()) {
    TextBlock::Line(title, BodyFont(13), theme_.SecondaryText, ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{group.X, group.Y, group.Width, titleHeight});
  }
  double y = group.Y + titleHeight;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (y > group.Y) HorizontalLine(cr, group.X, group.X + group.Width, y, theme_.Separator);
    const bool destructive = destruction && i == 0;
    TextBlock::Line(entries[i], BodyFont(20), destructive ? theme_.Destructive : theme_.Tint,
                    ui::TextAlignment::Center)
        .Draw(cr, ui::Rect{group.X, y, group.Width, row});
    y += row;
  }
}

void ScreenRenderer::DrawDialogService(cairo_t* cr, ui::Size window) const {
  const dialogs::DialogService& service = dialogs::DialogService::Instance();
  const ui::Rect all{0, 0, window.Width, window.Height};
  if (const std::optional<dialogs::LoadingState> loading = service.Loading()) {
    switch (loading->Mask) {
      case dialogs::MaskType::Black:
        Fill(cr, all, core::Color::FromArgb(128, 0, 0, 0));
        break;
      case dialogs::MaskType::Gradient:
      case dialogs::MaskType::Default:
        Fill(cr, all, theme_.Dim);
        break;
      case dialogs::MaskType::Clear:
      case dialogs::MaskType::None:
        break;
    }
    const double size = 120;
    const ui::Rect box{(window.Width - size) / 2, (window.Height - size) / 2, size, size};
    Fill(cr, box, theme_.OverlayBackground, 10);
    const bool titled = loading->Title && !loading->Title->empty();
    DrawSpinner(cr, ui::Point{box.X + size / 2, box.Y + (titled ? 45 : size / 2)}, 18,
                theme_.OverlayText);
    if (titled) {
      TextBlock::Line(*loading->Title, BodyFont(13), theme_.OverlayText, ui::TextAlignment::Center)
          .Draw(cr, ui::Rect{box.X + 6, box.Y + 78, size - 12, 30});
    }
  }
  for (const dialogs::ToastState& toast : service.Toasts()) {
    if (!toast.Shown || toast.Hidden) continue;
    const double width = std::min(window.Width - 2 * theme_.Padding, 320.0);
    const double inner = width - 2 * theme_.Padding;
    const ui::Font font = BodyFont(theme_.BodySize);
    const double height =
        std::ceil(ui::TextMeasurer::Measure(toast.Text, font, inner, ui::LineBreakMode::WordWrap)
                      .Height) +
        2 * 12;
    const ui::Rect box{(window.Width - width) / 2, window.Height - 80 - height, width, height};
    Fill(cr, box, theme_.OverlayBackground, 8);
    TextBlock text;
    text.Runs.push_back(ColoredRun{toast.Text, font, theme_.OverlayText});
    text.Horizontal = ui::TextAlignment::Center;
    text.Vertical = ui::TextAlignment::Center;
    text.Draw(cr, Inset(box, theme_.Padding, 12));
    break;
  }
  if (const std::optional<dialogs::SheetState> sheet = service.Sheet()) {
    Fill(cr, all, theme_.Dim);
    DrawSheet(cr, sheet->Title, sheet->Options, std::nullopt, sheet->Cancel, window);
  }
}

}  // namespace platform::render
