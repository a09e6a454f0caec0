/*
 * Paints pages from the inside out: background first, then the current child page or content, then
 * the bars, dots or menu that belong to the page itself. Children go back through the screen
 * context, so nested pages are drawn by their own drawers. The drawing order is what layers the
 * result, since later paint covers earlier. Tabbed and carousel pages share the multi-page drawer
 * and add their own part after it.
 */
#include "platform/render/PageDrawers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/render/TextBlock.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/MultiPage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/TabbedPage.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/ToolbarItem.h"

namespace platform::render {
namespace {

// Three bars at the left edge of the navigation bar.
void DrawMenuButton(cairo_t* cr, ui::Rect bar, core::Color tint) {
  const double width = 22;
  const double thickness = 2;
  const double middle = bar.Y + bar.Height / 2;
  // The offsets are the tops of bars 2 thick, so the group runs from 7 above the middle to 7 below
  // it, with gaps of 4.
  for (const double y : {middle - 7, middle - 1, middle + 5}) {
    Fill(cr, ui::Rect{bar.X + 12, y, width, thickness}, tint);
  }
}

// True for a navigation page that is itself the detail of its flyout parent. One used as the menu,
// or nested deeper, gets no button.
bool ShowsMenuButton(const ui::NavigationPage& page) {
  const auto* flyout = dynamic_cast<const ui::FlyoutPage*>(page.Parent());
  return flyout != nullptr && flyout->Detail().get() == &page && flyout->HasMenuButton();
}

void DrawNavigationBar(const ScreenContext& screen, ui::NavigationPage& page, ui::Rect bar) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  // The bar is the navigation page's native bar when its renderer has one; it took the bar
  // appearance of the moment it was made.
  ui::Renderer& renderer = ui::RendererRegistry::RendererFor(page);
  const auto* navigation = dynamic_cast<ui::NavigationPageRenderer*>(&renderer);
  // Used when the renderer is of another kind, and declared here so that the reference below stays
  // valid. A colour that the chosen view lacks comes from the theme.
  const ui::NativeView fresh("NavigationBar");
  const ui::NativeView& native = navigation != nullptr ? navigation->Bar() : fresh;
  const core::Color background = native.GetColor("BarTintColor").value_or(theme.BarBackground);
  const core::Color tint = native.GetColor("TintColor").value_or(theme.Tint);
  const core::Color title = native.GetColor("TitleTextColor").value_or(theme.Text);
  Fill(cr, bar, background);
  HorizontalLine(cr, bar.X, bar.X + bar.Width, bar.Y + bar.Height - 1, theme.Separator);

  // A quarter of the bar is set aside at each end: in a bar 400 wide the title may use 100 to 300
  // at most.
  const double side = bar.Width / 4;
  if (ShowsMenuButton(page)) DrawMenuButton(cr, bar, tint);
  if (page.HasBackButton()) {
    const auto& stack = page.Stack();
    // The page beneath the top one. The index needs at least two pages on the stack, so
    // HasBackButton must hold only then.
    const std::string previous = stack[stack.size() - 2]->Title();
    TextBlock::Line("\u2039 " + (previous.empty() ? std::string("Back") : previous),
                    BodyFont(theme.BarTitleSize), tint)
        .Draw(cr, ui::Rect{bar.X + 8, bar.Y, side, bar.Height});
  }
  // Toolbar items from the right edge inwards, the first item outermost. An item with an icon
  // shows the icon; its text only names it.
  double right = bar.X + bar.Width - 8;
  for (const auto& item : page.BarToolbarItems()) {
    const core::Color color = item->IsEnabled() ? tint : theme.SecondaryText;
    if (!item->IconImageSource().IsEmpty()) {
      const double size = 24;
      DrawIcon(cr, item->IconImageSource(),
               ui::Rect{right - size, bar.Y + (bar.Height - size) / 2, size, size}, color);
      right -= size + 12;
      continue;
    }
    const ui::Font font = BodyFont(theme.BarTitleSize);
    // Rounded up so that a fraction of a pixel does not cut the text, and capped so that one long
    // item cannot take more than a quarter of the bar.
    const double width =
        std::min(side, std::ceil(ui::TextMeasurer::SingleLineSize(item->Text(), font).Width));
    TextBlock::Line(item->Text(), font, color, ui::TextAlignment::End)
        .Draw(cr, ui::Rect{right - width, bar.Y, width, bar.Height});
    right -= width + 12;
  }
  // The title keeps clear of the items; a crowded bar truncates it.
  const double titleRight = std::min(bar.X + bar.Width - side, right);
  TextBlock::Line(page.BarTitle(), BodyFont(theme.BarTitleSize, true), title,
                  ui::TextAlignment::Center)
      .Draw(cr,
            ui::Rect{bar.X + side, bar.Y, std::max(0.0, titleRight - bar.X - side), bar.Height});
}

void DrawTabBar(const ScreenContext& screen, ui::TabbedPage& page, ui::Rect bar) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  Fill(cr, bar, theme.BarBackground);
  HorizontalLine(cr, bar.X, bar.X + bar.Width, bar.Y, theme.Separator);
  const std::vector<ui::TabbedPage::Tab> tabs = page.Tabs();
  // The bar is painted even without tabs; returning here avoids dividing its width by zero.
  if (tabs.empty()) return;
  const double width = bar.Width / static_cast<double>(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const ui::TabbedPage::Tab& tab = tabs[i];
    const core::Color color = tab.IsCurrent ? theme.Tint : theme.SecondaryText;
    const ui::Rect slot{bar.X + width * static_cast<double>(i), bar.Y, width, bar.Height};
    const double icon = 25;
    if (!tab.Icon.IsEmpty()) {
      DrawIcon(cr, tab.Icon, ui::Rect{slot.X + (slot.Width - icon) / 2, slot.Y + 5, icon, icon},
               color);
    }
    // Beside no icon the title is centred in its slot. With one it sits at the bottom, since the
    // icon takes the 25 pixels that start 5 below the top.
    TextBlock::Line(tab.Title, BodyFont(theme.TabTitleSize), color, ui::TextAlignment::Center,
                    tab.Icon.IsEmpty() ? ui::TextAlignment::Center : ui::TextAlignment::End)
        .Draw(cr, Inset(slot, 2, 3));
  }
}

// One dot per page near the bottom, the current one dark.
void DrawCarouselIndicator(const ScreenContext& screen, const ui::CarouselPage& page,
                           ui::Rect area) {
  cairo_t* cr = screen.Cairo();
  const std::size_t count = page.Children().size();
  // A single page leaves nothing to choose between, so no dot is drawn.
  if (count < 2) return;
  const double dot = 8;
  const double gap = 8;
  // The gaps are one fewer than the dots. Three pages need 3 * 8 + 2 * 8 = 40, so in an area 400
  // wide the dots start at 180, 196 and 212.
  const double total = static_cast<double>(count) * dot + static_cast<double>(count - 1) * gap;
  const double y = area.Y + area.Height - 20;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = area.X + (area.Width - total) / 2 + static_cast<double>(i) * (dot + gap);
    cairo_arc(cr, x + dot / 2, y, dot / 2, 0, 2 * std::numbers::pi);
    SetColor(cr, static_cast<int>(i) == page.Position() ? screen.Theme().Text
                                                        : screen.Theme().Separator);
    cairo_fill(cr);
  }
}

void DrawNavigationPage(const ScreenContext& screen, ui::NavigationPage& page, ui::Rect bounds) {
  screen.FillBackground(page, bounds);
  // The child starts from the page's own corner, not from below the bar. The bar is drawn
  // afterwards and covers whatever reaches under it.
  screen.DrawPage(*page.CurrentPage(), TopLeft(bounds));
  DrawNavigationBar(screen, page,
                    ui::Rect{bounds.X, bounds.Y, bounds.Width, ui::NavigationPage::kBarHeight});
}

void DrawMultiPage(const ScreenContext& screen, ui::MultiPage& page, ui::Rect bounds) {
  screen.FillBackground(page, bounds);
  if (page.CurrentPage()) screen.DrawPage(*page.CurrentPage(), TopLeft(bounds));
}

void DrawTabbedPage(const ScreenContext& screen, ui::TabbedPage& page, ui::Rect bounds) {
  DrawMultiPage(screen, page, bounds);
  // On a page lower than the tab bar, the bar shrinks to the page's height instead of starting
  // above its top.
  const double height = std::min(bounds.Height, ui::TabbedPage::kTabBarHeight);
  DrawTabBar(screen, page,
             ui::Rect{bounds.X, bounds.Y + bounds.Height - height, bounds.Width, height});
}

void DrawCarouselPage(const ScreenContext& screen, ui::CarouselPage& page, ui::Rect bounds) {
  DrawMultiPage(screen, page, bounds);
  DrawCarouselIndicator(screen, page, bounds);
}

// A presented menu lies over the dimmed detail.
void DrawFlyoutPage(const ScreenContext& screen, ui::FlyoutPage& page, ui::Rect bounds) {
  screen.FillBackground(page, bounds);
  const ui::Point inner = TopLeft(bounds);
  if (page.Detail()) screen.DrawPage(*page.Detail(), inner);
  if (page.IsPresented() && page.Flyout()) {
    // The dimming must follow the detail and precede the menu, or it would miss the first or
    // darken the second. The menu's area then gets a background of its own, over the dimmed
    // detail.
    Fill(screen.Cairo(), bounds, screen.Theme().Dim);
    Fill(screen.Cairo(), Offset(page.Flyout()->Bounds(), inner), screen.Theme().WindowBackground);
    screen.DrawPage(*page.Flyout(), inner);
  }
}

void DrawContentPage(const ScreenContext& screen, ui::ContentPage& page, ui::Rect bounds) {
  screen.FillBackground(page, bounds);
  if (page.Content()) screen.DrawView(*page.Content(), TopLeft(bounds));
}

}  // namespace

void RegisterPageDrawers(DrawerRegistry& registry) {
  registry.Register<ui::ContentPage>(DrawContentPage);
  registry.Register<ui::NavigationPage>(DrawNavigationPage);
  // Tabbed and carousel pages derive from this kind and so come after it. An element without its
  // own drawer takes the last one registered for a base, so a kind derived from TabbedPage would
  // lose its tab bar if this line came later.
  registry.Register<ui::MultiPage>(DrawMultiPage);
  registry.Register<ui::TabbedPage>(DrawTabbedPage);
  registry.Register<ui::CarouselPage>(DrawCarouselPage);
  registry.Register<ui::FlyoutPage>(DrawFlyoutPage);
}

}  // namespace platform::render
