/*
 * Puts pages on a test application, runs the main loop until they are laid out, and judges the
 * result by the pixels of a rendered picture. A test first shows a page, then takes a screenshot,
 * and passes that picture to the checks, which look up an element's bounds in the window and
 * search that area for ink. The checks return assertion results with the place that failed, so the
 * caller decides whether a failure ends the test. Dialogs and the main loop are shared by the
 * whole process and are cleared when the screen is destroyed.
 */
#include "tests/pages/support/PageScreen.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/PageDialogQueue.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {

namespace render = platform::render;
namespace ui = platform::ui;
using platform::core::Color;

namespace {

// An upper bound for a condition that never holds; a condition that comes true earlier ends the
// wait at once.
constexpr auto SettleLimit = std::chrono::seconds(20);

render::Rect ToRender(const ui::Rect& r) { return render::Rect{r.X, r.Y, r.Width, r.Height}; }

std::string Describe(const ui::Rect& r) {
  return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " + std::to_string(r.Width) +
         " x " + std::to_string(r.Height) + ")";
}

// The slot without its edges, where the bar's top line and the next slot's pixels lie.
ui::Rect InsetSlot(const ui::Rect& slot) {
  // Takes one pixel off the left, right and bottom and two off the top. A slot at (0, 100) of 80 x
  // 49 becomes (1, 102) of 78 x 46.
  return ui::Rect{slot.X + 1, slot.Y + 2, slot.Width - 2, slot.Height - 3};
}

}  // namespace

PageScreen::PageScreen() { ui::ImageLoader::SetResourceDirectory(VELKARO_PAGE_IMAGES); }

// The loop ends when the queue has no front dialog, so it counts on Dismiss taking the dialog off
// the queue.
PageScreen::~PageScreen() {
  while (auto dialog = ui::PageDialogQueue::Instance().Front()) dialog->Dismiss();
  platform::dialogs::DialogService::Instance().Reset();
  // Runs last, so that work posted by the dismissed dialogs does not reach the next test.
  platform::async::MainLoop::Instance().RunUntilIdle();
}

void PageScreen::Show(std::shared_ptr<ui::Page> page) {
  application.SetMainPage(std::move(page));
  // Elements need a size before their bounds can be read or a tap can find them.
  harness.LayOut(Window.Width, Window.Height);
  harness.RunUntilIdle();
}

void PageScreen::ShowModal(std::shared_ptr<ui::Page> page) {
  auto pushed = application.AppNavigation().PushModal(std::move(page), false);
  harness.LayOut(Window.Width, Window.Height);
  harness.RunUntilIdle();
  // The push is checked after the loop has run, as it may need the loop to complete.
  EXPECT_TRUE(pushed.IsCompleted());
}

// Settles before each check, the first included. On a timeout it records a failure and returns, so
// the caller's next lines still run and must cope with an unmet condition.
void PageScreen::RunUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + SettleLimit;
  for (Settle(); !condition(); Settle()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the condition did not come to hold";
      return;
    }
    // Gives threads outside the main loop time to deliver their results between two checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

render::ImageSurface PageScreen::Screenshot() const {
  // A parameterised test's name holds a slash, which would name a folder.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  // The file is named after the test, so a second screenshot in one test uses the same path; the
  // picture returned earlier was already read into memory.
  const std::string path = folder.File(name + ".png");
  renderer.RenderToPng(harness.WindowSize(), path);
  return render::ImageSurface::ReadPng(path);
}

::testing::AssertionResult PageScreen::HasInk(const render::ImageSurface& image,
                                              const ui::Element& element, Color background) {
  const ui::Rect bounds = ui::Harness::WindowBounds(element);
  // An element that was never laid out would otherwise be reported as having no ink, which hides
  // the real cause.
  if (bounds.Width <= 0 || bounds.Height <= 0) {
    return ::testing::AssertionFailure() << "the element has no bounds " << Describe(bounds);
  }
  if (!render::testing::InkBounds(image, ToRender(bounds), background)) {
    return ::testing::AssertionFailure() << "no ink within " << Describe(bounds);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PageScreen::ShowsText(const render::ImageSurface& image,
                                                 std::string_view text) const {
  const auto element = harness.FindByText(text);
  if (!element) return ::testing::AssertionFailure() << "nothing shows \"" << text << "\"";
  auto inked = HasInk(image, *element);
  if (!inked) return inked << " for \"" << text << "\"";
  return ::testing::AssertionSuccess();
}

Color PageScreen::ColourAtCentre(const render::ImageSurface& image, const ui::Element& element) {
  const ui::Point centre = ui::Harness::WindowBounds(element).Center();
  // The cast cuts off the fraction, so a centre at 50.5 reads pixel 50.
  return image.PixelAt(static_cast<int>(centre.X), static_cast<int>(centre.Y));
}

::testing::AssertionResult PageScreen::TabsShown(const render::ImageSurface& image,
                                                 const ui::TabbedPage& page) {
  const auto tabs = page.Tabs();
  if (tabs.empty()) return ::testing::AssertionFailure() << "the page has no tabs";
  const ui::Rect bounds = ui::Harness::WindowBounds(page);
  // The bar is shared out evenly: 400 wide with five tabs gives slots of 80, and tab 2 starts 160
  // from the left edge.
  const double width = bounds.Width / static_cast<double>(tabs.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const ui::Rect slot{bounds.X + width * static_cast<double>(i),
                        bounds.Bottom() - ui::TabbedPage::kTabBarHeight, width,
                        ui::TabbedPage::kTabBarHeight};
    if (tabs[i].Title.empty())
      return ::testing::AssertionFailure() << "tab " << i << " has no title";
    // The bar's own colour, below its top line, is the background of its titles and icons.
    const Color bar = image.PixelAt(static_cast<int>(slot.X) + 1, static_cast<int>(slot.Y) + 2);
    // Searching the whole slot would count the bar's top line as ink, and a tab without title or
    // icon would pass.
    if (!render::testing::InkBounds(image, ToRender(InsetSlot(slot)), bar)) {
      return ::testing::AssertionFailure()
             << "no ink in the slot of tab " << i << " at " << Describe(slot);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PageScreen::RowsStacked(const render::ImageSurface& image,
                                                   const ui::ListView& list) {
  const auto& cells = list.RealizedCells();
  if (cells.empty()) return ::testing::AssertionFailure() << "the list shows no rows";
  // Starts below zero so that a first row at 0 is accepted.
  double bottom = -1;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*cells[row]);
    // Half a pixel of overlap is allowed for rounding: after a row ending at 44 the next may start
    // at 43.5 but not at 43.
    if (bounds.Y < bottom - 0.5) {
      return ::testing::AssertionFailure()
             << "row " << row << " at " << Describe(bounds) << " starts above the row before it";
    }
    // Updated before the row may be skipped, so rows below the picture are still checked for their
    // order, though not for ink.
    bottom = bounds.Bottom();
    // A list keeps a cell for the row after the last one shown.
    if (bounds.Y >= image.Height()) continue;
    auto inked = HasInk(image, *cells[row]);
    if (!inked) return inked << " in row " << row;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velkaro::test
