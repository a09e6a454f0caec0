#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/RoundedCornerView.h"

namespace platform::ui {

class CarouselPage;
class ListView;
class Page;
class Picker;
class ToolbarItem;
class View;

// Drives the application's window the way a user would, for tests and the simulated device:
// lays it out, taps and touches, types, picks, swipes, pulls, answers page dialogs and finds
// elements on the shown pages. Main thread only.
class Harness {
 public:
  // The window's size; the shown pages are laid out at it.
  void LayOut(double width, double height);
  const Size& WindowSize() const { return window_; }

  // Runs the main loop until it is idle and lays the window out again.
  void RunUntilIdle();

  // A tap on the element: a button clicks, a switch toggles, an input view takes the focus, a
  // toolbar item activates, a rounded-corner view gets a touch that begins and ends at its
  // centre, a view whose native view has gesture recognizers has them see such a touch, and a
  // view with tap recognizers is tapped. False when the element takes no taps.
  bool Tap(Element& element);
  // A tap at a point of the window: the topmost element the window shows there that takes
  // taps, or the row of a list shown there. False when nothing there takes it.
  bool TapAt(Point point);
  // Touches a rounded-corner view at points in its own coordinates.
  bool Touch(RoundedCornerView& view, TouchPhase phase, const std::vector<Point>& points);
  // One step of a touch sequence at a point of the window: a touch that begins goes to the
  // topmost rounded-corner view there, and the rest of its sequence goes to the same view, in
  // that view's coordinates, until it ends or is cancelled. False when no view takes it.
  bool TouchAt(TouchPhase phase, Point point);

  // Types the text into the view with the focus, one character at a time; false without one.
  bool Type(std::string_view text);
  // Picks the item shown with the text; false when the picker has none.
  bool Pick(Picker& picker, std::string_view text);
  void Swipe(CarouselPage& carousel, bool toNext);
  bool PullToRefresh(ListView& list);
  void TapRow(ListView& list, std::size_t index);
  // A tap on the list row that holds the element (a cell, or a view in one); false when no
  // realised row of a list holds it.
  bool TapRowOf(const Element& element);
  // The menu button on the bar of a shown flyout page's detail; false when no bar shows one.
  bool TapMenuButton();
  // Selects the tab with the title on the innermost shown tabbed page that has one.
  bool SelectTab(std::string_view title);
  // Activates the item with the text among the shown navigation bar's items.
  bool TapToolbarItem(std::string_view text);
  // The back button, or the device's back request, on the shown pages.
  bool RequestBack();

  // Answers the oldest page dialog by pressing the button with the text, or dismisses it.
  // False when no dialog is waiting.
  bool AnswerDialog(std::string_view buttonText);
  bool DismissDialog();

  // The shown pages, outermost first.
  std::vector<std::shared_ptr<Page>> ShownPages() const;
  // The shown pages that are on screen: without a closed flyout menu.
  std::vector<std::shared_ptr<Page>> VisiblePages() const;
  // On the shown pages: the element registered under the name, or null.
  std::shared_ptr<Element> FindByName(std::string_view name) const;
  // On the shown pages: the first visible element showing the text (labels, buttons, input
  // views, cells, toolbar items), or null.
  std::shared_ptr<Element> FindByText(std::string_view text) const;
  // Every such element, in the order of the shown elements.
  std::vector<std::shared_ptr<Element>> FindAllByText(std::string_view text) const;
  // The visible elements of the pages on screen, page by page, each before its children.
  std::vector<std::shared_ptr<Element>> ShownElements() const;
  // The element's bounds in window coordinates.
  static Rect WindowBounds(const Element& element);
  // The text a label, button, input view, cell or toolbar item holds; empty for other elements.
  static std::string TextOf(const Element& element);
  // That text as the screen shows it: a password entry's as bullets.
  static std::string ShownText(const Element& element);

 private:
  Size window_;
  std::weak_ptr<Element> touched_;
};

}  // namespace platform::ui
