#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/ImageSurface.h"
#include "platform/render/PlotRenderer.h"
#include "platform/render/ScreenTheme.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class ActivityIndicator;
class BoxView;
class Button;
class CarouselPage;
class Cell;
class Frame;
class Image;
class InputView;
class Label;
class ListView;
class NavigationPage;
class Page;
class PageDialog;
class Picker;
class PlotView;
class Switch;
class TabbedPage;
class TableView;
class View;
class VisualElement;
}  // namespace platform::ui

namespace platform::render {

// Draws the current application's window as it was last laid out: the main page with its
// bars, the modal pages above it, then the oldest waiting page dialog and the dialog service's
// overlay, toast and sheet. Colours the elements leave unset come from the native views of
// their renderers (and so from the appearance proxies), else from the theme. Every step is
// virtual so that a renderer of the app can change one of them. Main thread only.
class ScreenRenderer {
 public:
  explicit ScreenRenderer(ScreenTheme theme = {});
  virtual ~ScreenRenderer();
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  const ScreenTheme& Theme() const { return theme_; }

  // A size below 1 throws ArgumentOutOfRangeError.
  ImageSurface Render(ui::Size window) const;
  // Throws PlatformError when the file cannot be written.
  void RenderToPng(ui::Size window, const std::string& path) const;
  void Draw(cairo_t* cr, ui::Size window) const;

 protected:
  // Pages and views at their bounds offset by the origin of their parent in the window.
  virtual void DrawPage(cairo_t* cr, ui::Page& page, ui::Point origin) const;
  virtual void DrawView(cairo_t* cr, ui::View& view, ui::Point origin) const;

  virtual void DrawNavigationBar(cairo_t* cr, ui::NavigationPage& page, ui::Rect bar) const;
  virtual void DrawTabBar(cairo_t* cr, ui::TabbedPage& page, ui::Rect bar) const;
  virtual void DrawCarouselIndicator(cairo_t* cr, const ui::CarouselPage& page,
                                     ui::Rect area) const;

  virtual void DrawLabel(cairo_t* cr, const ui::Label& label, ui::Rect bounds) const;
  virtual void DrawButton(cairo_t* cr, ui::Button& button, ui::Rect bounds) const;
  virtual void DrawInput(cairo_t* cr, const ui::InputView& input, ui::Rect bounds) const;
  virtual void DrawSwitch(cairo_t* cr, const ui::Switch& toggle, ui::Rect bounds) const;
  virtual void DrawPicker(cairo_t* cr, const ui::Picker& picker, ui::Rect bounds) const;
  virtual void DrawActivityIndicator(cairo_t* cr, const ui::ActivityIndicator& indicator,
                                     ui::Rect bounds) const;
  virtual void DrawImage(cairo_t* cr, const ui::Image& image, ui::Rect bounds) const;
  virtual void DrawFrame(cairo_t* cr, const ui::Frame& frame, ui::Rect bounds) const;
  virtual void DrawPlotView(cairo_t* cr, const ui::PlotView& view, ui::Rect bounds) const;
  virtual void DrawList(cairo_t* cr, ui::ListView& list, ui::Rect bounds) const;
  virtual void DrawTable(cairo_t* cr, ui::TableView& table, ui::Rect bounds) const;
  // A row of a list or table at its bounds in the window; ViewCells draw their view.
  virtual void DrawCell(cairo_t* cr, ui::Cell& cell, ui::Rect row, ui::Point origin) const;

  virtual void DrawPageDialog(cairo_t* cr, const ui::PageDialog& dialog, ui::Size window) const;
  virtual void DrawDialogService(cairo_t* cr, ui::Size window) const;
  // A sheet of buttons at the bottom of the window: a title, the options, a separate cancel.
  virtual void DrawSheet(cairo_t* cr, const std::string& title,
                         const std::vector<std::string>& options,
                         const std::optional<std::string>& destruction, const std::string& cancel,
                         ui::Size window) const;

  // A colour of the element's native view, or the fallback.
  core::Color NativeColor(ui::VisualElement& element, const std::string& property,
                          core::Color fallback) const;

 private:
  ScreenTheme theme_;
  PlotRenderer plot_;
};

}  // namespace platform::render
