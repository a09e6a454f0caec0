/*
 * Acts on the running application's pages as a user would and reads back what they show. Queries
 * build on one another: ShownPages is filtered into VisiblePages, whose element trees
 * ShownElements flattens, and the searches, TapAt and TouchAt work on that list. It has parents
 * before children and outer pages before inner ones, so the point lookups go through it backwards
 * to meet the topmost element first. LayOut must come before anything that depends on positions,
 * since it arranges the pages and stores the window size that TapAt and RunUntilIdle use. The list
 * is built afresh on each call.
 */
#include "platform/ui/Harness.h"

#include <algorithm>
#include <set>

#include "platform/async/MainLoop.h"
#include "platform/async/MainThread.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Entry.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/InputView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NativeGestureRecognizer.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/Picker.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScreenReach.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabbedPage.h"
#include "platform/ui/ToolbarItem.h"

namespace platform::ui {

namespace {

// The gesture recognizers of the view's native view see a touch that begins and ends at its
// centre; false when it has none.
bool TouchNativeRecognizers(View& view) {
  const Renderer* renderer = view.AttachedRenderer();
  if (renderer == nullptr) return false;
  // A copy: a recognizer's target may change the view.
  const std::vector<std::shared_ptr<NativeGestureRecognizer>> recognizers =
      renderer->View().GestureRecognizers();
  // The point is in the view's own coordinates, so its position plays no part: a view of 100 by 40
  // is touched at (50, 20).
  const std::vector<Point> centre{Point{view.Width() / 2, view.Height() / 2}};
  for (const auto& recognizer : recognizers) {
    recognizer->TouchesBegan(centre);
    recognizer->TouchesEnded(centre);
  }
  // True means that recognizers saw the touch, not that one of them acted on it.
  return !recognizers.empty();
}

void Walk(const std::shared_ptr<Element>& element, std::vector<std::shared_ptr<Element>>& out) {
  // A hidden element takes its whole subtree out of the walk. Elements that are not visual
  // elements have no visibility to check and are always taken.
  if (auto* visual = dynamic_cast<VisualElement*>(element.get()); visual && !visual->IsVisible()) {
    return;
  }
  out.push_back(element);
  for (const auto& child : element->LogicalChildren()) {
    // Child pages are walked on their own when they are shown.
    if (dynamic_cast<Page*>(child.get()) == nullptr) Walk(child, out);
  }
}

std::shared_ptr<Page> TopPage() {
  Application* application = Application::Current();
  if (application == nullptr) return nullptr;
  // The last modal page covers everything else, so it comes before the main page.
  if (!application->ModalStack().empty()) return application->ModalStack().back();
  return application->MainPage();
}

// The index of the item shown in the row at the point of the list, if the window shows it there.
std::optional<std::size_t> RowAt(const ListView& list, Point point, Size window) {
  for (const auto& cell : list.RealizedCells()) {
    const std::optional<Rect> shown = ScreenReach::ShownPart(*cell, window);
    if (shown && shown->Contains(point)) return list.ItemOf(*cell);
  }
  return std::nullopt;
}

// A closed menu and the pages in it are shown for their subscriptions but not on screen.
bool InClosedMenu(const Element& page) {
  // Climbs all the way up, because a page can sit deep inside a menu, and an open menu can itself
  // lie within a closed one. A flyout page's detail has the same parent as the menu but does not
  // match Flyout(), so it counts as on screen.
  for (const Element* inner = &page; inner != nullptr; inner = inner->Parent()) {
    if (const auto* flyout = dynamic_cast<const FlyoutPage*>(inner->Parent());
        flyout && flyout->Flyout().get() == inner && !flyout->IsPresented()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Harness::LayOut(double width, double height) {
  async::AssertMainThread("Harness::LayOut");
  // Stored even when there is no application yet, so that a later RunUntilIdle can lay out the
  // pages once they exist.
  window_ = Size{width, height};
  Application* application = Application::Current();
  if (application == nullptr) return;
  const Rect bounds{0, 0, width, height};
  if (application->MainPage()) application->MainPage()->Arrange(bounds);
  for (const auto& modal : application->ModalStack()) modal->Arrange(bounds);
}

// The first run lets pending work change the pages, the layout then gives the changes their
// bounds, and the second run handles what the layout itself queued. Changes made in that second
// run are laid out only by the next call. A window with neither side above zero is not laid out.
void Harness::RunUntilIdle() {
  auto& loop = async::MainLoop::Instance();
  loop.RunUntilIdle();
  if (window_.Width > 0 || window_.Height > 0) LayOut(window_.Width, window_.Height);
  loop.RunUntilIdle();
}

// The first matching type decides, so the specific types must stay ahead of the general View case.
// A disabled button, switch or toolbar item returns false at once and does not fall through to the
// later cases.
bool Harness::Tap(Element& element) {
  async::AssertMainThread("Harness::Tap");
  if (auto* button = dynamic_cast<Button*>(&element)) {
    if (!button->IsEnabled()) return false;
    button->SendClicked();
    return true;
  }
  if (auto* toggle = dynamic_cast<Switch*>(&element)) {
    if (!toggle->IsEnabled()) return false;
    toggle->Toggle();
    return true;
  }
  if (auto* input = dynamic_cast<InputView*>(&element)) return input->Focus();
  if (auto* item = dynamic_cast<ToolbarItem*>(&element)) {
    if (!item->IsEnabled()) return false;
    item->Activate();
    return true;
  }
  if (auto* rounded = dynamic_cast<RoundedCornerView*>(&element)) {
    const std::vector<Point> centre{Point{rounded->Width() / 2, rounded->Height() / 2}};
    // Both results are stored before they are combined, so the touch is ended even when its
    // beginning was taken. The tap is sent only if neither phase was.
    const bool began = rounded->SendTouch(TouchPhase::Began, centre);
    const bool ended = rounded->SendTouch(TouchPhase::Ended, centre);
    return began || ended || rounded->SendTap();
  }
  if (auto* view = dynamic_cast<View*>(&element)) {
    // Done ahead of the return so that both happen: with the operands joined the other way round,
    // a touch seen by native recognizers would skip SendTap.
    const bool touched = TouchNativeRecognizers(*view);
    return view->SendTap() || touched;
  }
  return false;
}

// An element that does not take the tap lets it through to the one behind it, so a label without
// recognizers on top of a button does not block the button.
bool Harness::TapAt(Point point) {
  const auto elements = ShownElements();
  for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
    const std::optional<Rect> shown = ScreenReach::ShownPart(**element, window_);
    if (!shown || !shown->Contains(point)) continue;
    // Whatever the walk lists below the list has been tried by now, so a button inside a row comes
    // before the row itself. A point on the list but on no row goes on to the elements behind.
    if (auto* list = dynamic_cast<ListView*>(element->get())) {
      if (auto row = RowAt(*list, point, window_)) {
        list->TapItem(*row);
        return true;
      }
      continue;
    }
    // A disabled element is passed over, not treated as a barrier.
    if (auto* visual = dynamic_cast<VisualElement*>(element->get());
        visual && !visual->IsEnabled()) {
      continue;
    }
    if (Tap(**element)) return true;
  }
  return false;
}

bool Harness::Touch(RoundedCornerView& view, TouchPhase phase, const std::vector<Point>& points) {
  async::AssertMainThread("Harness::Touch");
  return view.SendTouch(phase, points);
}

bool Harness::TouchAt(TouchPhase phase, Point point) {
  async::AssertMainThread("Harness::TouchAt");
  if (phase == TouchPhase::Began) {
    // Forgets the previous target first, so a touch that begins on no rounded-corner view cannot
    // send its later steps to an old one.
    touched_.reset();
    const auto elements = ShownElements();
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
      if (dynamic_cast<RoundedCornerView*>(element->get()) != nullptr &&
          WindowBounds(**element).Contains(point.X, point.Y)) {
        touched_ = *element;
        break;
      }
    }
  }
  // The cast relies on touched_ being set only after the type check above. The pointer is weak, so
  // if the view goes away in mid-sequence, the remaining steps return false.
  auto target = std::static_pointer_cast<RoundedCornerView>(touched_.lock());
  if (!target) return false;
  // Cleared before the touch is sent, so that nothing the view does in response finds the old
  // target. The local pointer keeps the view alive meanwhile.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touched_.reset();
  // Worked out anew at each step, so a view that moves during a drag still gets its own
  // coordinates. For a view at (20, 100), a touch at (50, 130) arrives as (30, 30); points outside
  // the view are passed on too, possibly negative.
  const Rect bounds = WindowBounds(*target);
  return target->SendTouch(phase, {Point{point.X - bounds.X, point.Y - bounds.Y}});
}

bool Harness::Type(std::string_view text) {
  // Looked up once, so all the text goes to this view even if a keystroke moves the focus. An
  // empty text changes nothing but still returns true.
  InputView* input = InputView::FocusedView();
  if (input == nullptr) return false;
  std::size_t start = 0;
  while (start < text.size()) {
    // One code point per keystroke: a lead byte and its continuation bytes.
    std::size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // Appends to the text as it now stands, so whatever a handler changed after the previous
    // keystroke is kept. A two-byte character such as "é" is added in a single step.
    input->SetText(input->Text() + std::string(text.substr(start, end - start)));
    start = end;
  }
  return true;
}

// Matches the displayed text exactly; when several items show the same text, the first is picked.
bool Harness::Pick(Picker& picker, std::string_view text) {
  const auto texts = picker.DisplayTexts();
  auto found = std::find(texts.begin(), texts.end(), text);
  if (found == texts.end()) return false;
  picker.SetSelectedIndex(static_cast<int>(found - texts.begin()));
  return true;
}

void Harness::Swipe(CarouselPage& carousel, bool toNext) {
  if (toNext) {
    carousel.SwipeToNext();
  } else {
    carousel.SwipeToPrevious();
  }
}

bool Harness::PullToRefresh(ListView& list) { return list.Pull(); }

void Harness::TapRow(ListView& list, std::size_t index) { list.TapItem(index); }

// Climbs until it meets a cell whose direct parent is a list; both must hold at the same step, so
// views inside the cell are simply passed through.
bool Harness::TapRowOf(const Element& element) {
  for (const Element* inner = &element; inner != nullptr; inner = inner->Parent()) {
    auto* list = dynamic_cast<ListView*>(inner->Parent());
    const auto* cell = dynamic_cast<const Cell*>(inner);
    if (list == nullptr || cell == nullptr) continue;
    const std::optional<std::size_t> item = list->ItemOf(*cell);
    // A cell that stands for no item, or for one past the end of the list, ends the search without
    // a tap; an outer list is not tried.
    if (!item || *item >= list->Items().size()) return false;
    list->TapItem(*item);
    return true;
  }
  return false;
}

bool Harness::TapMenuButton() {
  for (const auto& page : VisiblePages()) {
    // Goes from the outermost page inwards, and a flyout page that refuses the press leaves the
    // next one to try.
    if (auto* flyout = dynamic_cast<FlyoutPage*>(page.get()); flyout && flyout->PressMenuButton()) {
      return true;
    }
  }
  return false;
}

bool Harness::SelectTab(std::string_view title) {
  const auto pages = VisiblePages();
  // Backwards, so that with nested tabbed pages the innermost one holding the title wins. An outer
  // one is used only when no inner one has such a tab.
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    auto* tabs = dynamic_cast<TabbedPage*>(page->get());
    if (tabs == nullptr) continue;
    for (const auto& child : tabs->Children()) {
      if (child->Title() != title) continue;
      tabs->SetCurrentPage(child);
      return true;
    }
  }
  return false;
}

bool Harness::TapToolbarItem(std::string_view text) {
  const auto pages = ShownPages();
  std::vector<std::shared_ptr<ToolbarItem>> items;
  // Only the innermost navigation page's bar counts, even if an outer bar has the item. When there
  // is no such page, or its bar is empty, the last shown page's own items are used.
  for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
    if (auto* navigation = dynamic_cast<NavigationPage*>(page->get())) {
      items = navigation->BarToolbarItems();
      break;
    }
  }
  if (items.empty() && !pages.empty()) items = pages.back()->ToolbarItems();
  for (const auto& item : items) {
    // A disabled item is passed over, so an enabled one further on with the same text can still be
    // activated.
    if (item->Text() == text && item->IsEnabled()) {
      item->Activate();
      return true;
    }
  }
  return false;
}

// Only the topmost page is asked; the result is false when there is none or when it does not
// handle the request.
bool Harness::RequestBack() {
  auto top = TopPage();
  return top && top->SendBackButtonPressed();
}

// True means that a dialog was waiting, not that it has a button with this text.
bool Harness::AnswerDialog(std::string_view buttonText) {
  auto dialog = PageDialogQueue::Instance().Front();
  if (!dialog) return false;
  dialog->Press(std::string(buttonText));
  return true;
}

bool Harness::DismissDialog() {
  auto dialog = PageDialogQueue::Instance().Front();
  if (!dialog) return false;
  dialog->Dismiss();
  return true;
}

std::vector<std::shared_ptr<Page>> Harness::ShownPages() const {
  Application* application = Application::Current();
  return application != nullptr ? application->ShownPages() : std::vector<std::shared_ptr<Page>>{};
}

std::vector<std::shared_ptr<Page>> Harness::VisiblePages() const {
  std::vector<std::shared_ptr<Page>> visible;
  for (const auto& page : ShownPages()) {
    if (!InClosedMenu(*page)) visible.push_back(page);
  }
  return visible;
}

// Many elements share a name scope, so the set makes sure each is searched once. One visible
// element is enough to bring its scope in, and the scope is asked directly, so the element found
// may itself be hidden.
std::shared_ptr<Element> Harness::FindByName(std::string_view name) const {
  std::set<const NameScope*> searched;
  for (const auto& element : ShownElements()) {
    const NameScope* scope = element->FindNameScope();
    if (scope == nullptr || !searched.insert(scope).second) continue;
    if (auto found = scope->Find(name)) return found;
  }
  return nullptr;
}

std::shared_ptr<Element> Harness::FindByText(std::string_view text) const {
  const auto found = FindAllByText(text);
  return found.empty() ? nullptr : found.front();
}

// The text must match in full. An empty text matches every shown element for which TextOf has
// nothing to give.
std::vector<std::shared_ptr<Element>> Harness::FindAllByText(std::string_view text) const {
  std::vector<std::shared_ptr<Element>> found;
  for (const auto& element : ShownElements()) {
    if (TextOf(*element) == text) found.push_back(element);
  }
  return found;
}

std::string Harness::TextOf(const Element& element) {
  if (const auto* label = dynamic_cast<const Label*>(&element)) return label->PlainText();
  if (const auto* button = dynamic_cast<const Button*>(&element)) return button->Text();
  if (const auto* input = dynamic_cast<const InputView*>(&element)) return input->Text();
  if (const auto* text = dynamic_cast<const TextCell*>(&element)) return text->Text();
  if (const auto* toggle = dynamic_cast<const SwitchCell*>(&element)) return toggle->Text();
  if (const auto* item = dynamic_cast<const ToolbarItem*>(&element)) return item->Text();
  return {};
}

// Only for reading the screen: the searches compare with TextOf, so they do not see the masked
// form.
std::string Harness::ShownText(const Element& element) {
  const auto* entry = dynamic_cast<const Entry*>(&element);
  return entry != nullptr && entry->IsPassword() ? Entry::Masked(entry->Text()) : TextOf(element);
}

Rect Harness::WindowBounds(const Element& element) {
  Rect bounds;
  if (const auto* visual = dynamic_cast<const VisualElement*>(&element)) {
    bounds = visual->Bounds();
  } else if (const auto* cell = dynamic_cast<const Cell*>(&element)) {
    bounds = cell->RowBounds();
  } else {
    // Elements with no place of their own, such as toolbar items, get a rectangle outside the
    // window.
    return Rect{-1, -1, -1, -1};
  }
  // Adds up the offsets of all visual ancestors: a view at (10, 5) in a layout at (20, 40) on a
  // page at the origin gives (30, 45). Other ancestors, cells included, add nothing, so X and Y
  // are read as relative to the nearest visual ancestor.
  for (const Element* ancestor = element.Parent(); ancestor != nullptr;
       ancestor = ancestor->Parent()) {
    if (const auto* visual = dynamic_cast<const VisualElement*>(ancestor)) {
      bounds.X += visual->X();
      bounds.Y += visual->Y();
    }
  }
  return bounds;
}

// Walk stops at child pages, and each visible page is walked here in its own right, so nested
// pages are not listed twice. The shared pointers keep the elements alive while a caller's tap
// changes the pages.
std::vector<std::shared_ptr<Element>> Harness::ShownElements() const {
  std::vector<std::shared_ptr<Element>> elements;
  for (const auto& page : VisiblePages()) Walk(page, elements);
  return elements;
}

}  // namespace platform::ui
