#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Element.h"
#include "platform/ui/Harness.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Page.h"
#include "platform/ui/TabbedPage.h"
#include "tests/pages/support/TestApplication.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {

// The screen of a page test: the test application, the harness with the window at a phone's
// size, the app's image folder, and screenshots rendered into a temporary folder and checked by
// their structure (ink where an element is, colours at its centre, rows in order), never
// against a reference image. Going, it answers no dialog that is left and drains the main loop.
class PageScreen {
 public:
  static constexpr platform::ui::Size Window{390, 844};
  static inline const platform::core::Color WindowBackground =
      platform::core::Color::FromRgb(255, 255, 255);

  PageScreen();
  PageScreen(const PageScreen&) = delete;
  PageScreen& operator=(const PageScreen&) = delete;
  ~PageScreen();

  // Makes the page the application's main page and lays the window out.
  void Show(std::shared_ptr<platform::ui::Page> page);
  // Pushes the page modally over the shown pages and lays the window out.
  void ShowModal(std::shared_ptr<platform::ui::Page> page);
  // Runs the main loop until it is idle and lays the window out again.
  void Settle() { harness.RunUntilIdle(); }
  // Settles until the condition holds, for work that finishes on other threads; fails the test
  // when that takes more than some seconds.
  void RunUntil(const std::function<bool()>& condition);

  // The window as it is now, also written as a PNG named after the test into the temporary
  // folder.
  platform::render::ImageSurface Screenshot() const;

  // Whether the element's window bounds hold pixels other than the background.
  static ::testing::AssertionResult HasInk(const platform::render::ImageSurface& image,
                                           const platform::ui::Element& element,
                                           platform::core::Color background = WindowBackground);
  // Whether a visible element of the shown pages shows the text, with ink in its bounds.
  ::testing::AssertionResult ShowsText(const platform::render::ImageSurface& image,
                                       std::string_view text) const;
  // The colour at the centre of the element's window bounds.
  static platform::core::Color ColourAtCentre(const platform::render::ImageSurface& image,
                                              const platform::ui::Element& element);
  // Whether the list's realised rows lie one below the other, in item order, each on screen
  // with ink.
  static ::testing::AssertionResult RowsStacked(const platform::render::ImageSurface& image,
                                                const platform::ui::ListView& list);
  // Whether each tab of the page's tab bar has ink in its slot, and a title.
  static ::testing::AssertionResult TabsShown(const platform::render::ImageSurface& image,
                                              const platform::ui::TabbedPage& page);

  TestApplication application;
  platform::ui::Harness harness;
  platform::render::ScreenRenderer renderer;
  platform::ios::tests::TempFolder folder;
};

}  // namespace velkaro::test
