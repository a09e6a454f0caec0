/*
 * Checks that the app's renderers take over from the toolkit's and behave as the app needs: which
 * renderer each control gets, how touches become states, how corners are clipped, which keyboard
 * appears and when a plot is redrawn. Each test makes a control, asks the registry for its
 * renderer and looks at the native view, the events raised or a screenshot's pixels. The
 * registries are process-wide, so the fixture fills them before each test and resets them after
 * it.
 */
#include "shell/AppRenderers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ios/app/Window.h"
#include "platform/plot/PlotModel.h"
#include "platform/render/DrawerRegistry.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/AbsoluteLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/NativeGestureRecognizer.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/Toolkit.h"
#include "shell/ContentViewRoundedCornersRenderer.h"
#include "shell/CustomButtonRenderer.h"
#include "shell/CustomPlotViewRenderer.h"
#include "shell/FixedRoundCornerViewRenderer.h"
#include "shell/NumericSearchBarRenderer.h"
#include "shell/SoftkeyboardDisabledEntryRenderer.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/render/PixelProbe.h"
#include "util/ContentViewRoundedCorners.h"
#include "util/CustomButton.h"
#include "util/NumericSearchBar.h"
#include "util/SoftkeyboardDisabledEntry.h"

namespace velkaro {
namespace {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::RendererRegistry;

// The app's registration comes after both toolkit calls because it replaces entries for types such
// as PlotView that the toolkit also serves; in the other order the toolkit's could win. TearDown
// resets both registries, so no test depends on what an earlier one registered.
class AppRenderersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Toolkit::Init();
    platform::ui::Toolkit::InitCharts();
    AppRenderers::Register();
  }
  void TearDown() override {
    RendererRegistry::Reset();
    platform::render::DrawerRegistry::Instance().Reset();
  }
};

TEST_F(AppRenderersTest, TheAppsRenderersReplaceTheToolkitsUnderTheirRuntimeNames) {
  platform::ui::PlotView plot;
  platform::ui::RoundedCornerView rounded;
  SoftkeyboardDisabledEntry entry;
  NumericSearchBar search;
  CustomButton button;
  ContentViewRoundedCorners content;
  // RendererFor returns a reference to a base type, and typeid on it gives the renderer's dynamic
  // type. The comparison is exact, so a class derived from the expected one would fail.
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(plot)), typeid(CustomPlotViewRenderer));
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(rounded)), typeid(FixedRoundCornerViewRenderer));
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(entry)),
            typeid(SoftkeyboardDisabledEntryRenderer));
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(search)), typeid(NumericSearchBarRenderer));
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(button)), typeid(CustomButtonRenderer));
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(content)),
            typeid(ContentViewRoundedCornersRenderer));
  // The names are compared as whole strings, and their prefixes differ from one renderer to the
  // next, so none can be worked out from another.
  EXPECT_EQ(RendererRegistry::RuntimeName(typeid(platform::ui::PlotView)),
            "Velkaro_CustomRenderers_CustomPlotViewRenderer");
  EXPECT_EQ(RendererRegistry::RuntimeName(typeid(CustomButton)),
            "Velkaro_iOS_CustomRenderers_CustomButtonRenderer");
  EXPECT_EQ(RendererRegistry::RuntimeName(typeid(ContentViewRoundedCorners)),
            "Velkaro_iOS_Custom_Renderers_ContentViewRoundedCornersRenderer");
  // The toolkit's own controls keep the toolkit's renderers.
  platform::ui::Entry plain;
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(plain)), typeid(platform::ui::EntryRenderer));
}

// Plays touch sequences on the view's recognizer and compares the full list of reported states. A
// press gives 1, a release inside gives 0, and a drag out or a cancel gives 3. In the first case
// three touches yield only two states, so a move that stays inside must report nothing.
TEST_F(AppRenderersTest, TheRoundedContentViewReportsEachTouchAsItsState) {
  struct Case {
    const char* Name;
    std::vector<std::pair<char, Point>> Touches;
    std::vector<int> States;
  };
  const std::vector<Case> cases{
      {"inside", {{'b', {50, 20}}, {'m', {60, 25}}, {'e', {60, 25}}}, {1, 0}},
      {"dragged out", {{'b', {50, 20}}, {'m', {150, 20}}, {'e', {150, 20}}}, {1, 3}},
      {"cancelled", {{'b', {50, 20}}, {'c', {50, 20}}}, {1, 3}},
  };
  for (const Case& c : cases) {
    ContentViewRoundedCorners view;
    std::vector<int> states;
    const auto touched = view.TouchStateChanged().Subscribe(
        [&](const TouchStateChangedArgs& args) { states.push_back(args.Touch.State()); });
    platform::ui::Renderer& renderer = RendererRegistry::RendererFor(view);
    // The bounds decide what counts as inside: with a 100 by 40 view, (60, 25) lies within it,
    // while (150, 20) is past the right edge.
    view.Arrange(Rect{0, 0, 100, 40});
    // An assertion rather than an expectation, because the next line takes element 0 and must not
    // run on an empty list.
    ASSERT_EQ(renderer.View().GestureRecognizers().size(), 1u);
    platform::ui::NativeGestureRecognizer& recognizer = *renderer.View().GestureRecognizers()[0];
    for (const auto& [kind, point] : c.Touches) {
      if (kind == 'b') recognizer.TouchesBegan({point});
      if (kind == 'm') recognizer.TouchesMoved({point});
      if (kind == 'e') recognizer.TouchesEnded({point});
      if (kind == 'c') recognizer.TouchesCancelled({point});
    }
    // Only the order and number of states are checked. In the dragged-out case the 3 may come with
    // the move or with the release, but it must come once.
    EXPECT_EQ(states, c.States) << c.Name;
  }
}

// The radius is set before the renderer is first asked for, so this covers the values a new native
// view starts with, not a later change. 12.5 has an exact float form, so widening it to double
// loses nothing.
TEST_F(AppRenderersTest, RoundedViewsTakeTheirRadiusAndClipTheirContent) {
  ContentViewRoundedCorners content;
  content.SetCornerRadius(12.5f);
  const platform::ui::NativeView& contentView = RendererRegistry::RendererFor(content).View();
  EXPECT_DOUBLE_EQ(contentView.CornerRadius(), 12.5);
  EXPECT_TRUE(contentView.ClipsToBounds());
  EXPECT_TRUE(contentView.IsUserInteractionEnabled());

  platform::ui::RoundedCornerView rounded;
  rounded.SetCornerRadius(8);
  const platform::ui::NativeView& roundedView = RendererRegistry::RendererFor(rounded).View();
  EXPECT_DOUBLE_EQ(roundedView.CornerRadius(), 8);
  EXPECT_TRUE(roundedView.ClipsToBounds());
}

// Draws a red 100 by 100 view with radius 20 on a white page and probes three pixels. (50, 50) is
// the middle, and (50, 1) lies on the straight part of the top edge, between x 20 and 80, so both
// stay red. (1, 1) is about 26 from the corner's centre at (20, 20), beyond the radius, so the
// page's white must show there.
TEST_F(AppRenderersTest, TheRoundedContentViewIsDrawnClippedToItsCorners) {
  const platform::core::Color red = platform::core::Color::FromRgb(220, 0, 0);
  auto application = std::make_shared<platform::ui::Application>();
  auto page = std::make_shared<platform::ui::ContentPage>();
  page->SetBackgroundColor(platform::core::Color::FromRgb(255, 255, 255));
  auto layout = std::make_shared<platform::ui::AbsoluteLayout>();
  auto rounded = std::make_shared<ContentViewRoundedCorners>();
  rounded->SetCornerRadius(20);
  auto inner = std::make_shared<platform::ui::ContentView>();
  inner->SetBackgroundColor(red);
  rounded->SetContent(inner);
  platform::ui::AbsoluteLayout::SetLayoutBounds(*rounded, Rect{0, 0, 100, 100});
  layout->Add(rounded);
  page->SetContent(layout);
  application->SetMainPage(page);
  // The folder has to outlive the screenshot and the read that follows, since the picture passes
  // through a file in it.
  platform::ios::tests::TempFolder folder;
  platform::ios::Window window(platform::ui::Size{120, 120});
  window.Show(application);
  window.Screenshot(folder.Path() / "rounded.png");
  const auto shot =
      platform::render::ImageSurface::ReadPng((folder.Path() / "rounded.png").string());
  EXPECT_TRUE(platform::render::testing::Near(shot.PixelAt(50, 50), red, 2));
  EXPECT_TRUE(platform::render::testing::Near(shot.PixelAt(50, 1), red, 2));
  // The content's own square corner is cut off.
  EXPECT_TRUE(platform::render::testing::Near(shot.PixelAt(1, 1),
                                              platform::core::Color::FromRgb(255, 255, 255), 2));
}

TEST_F(AppRenderersTest, TheKeypadEntryFocusesWithoutAKeyboardAndTheNumericBarOpensTheNumberPad) {
  auto entry = std::make_shared<SoftkeyboardDisabledEntry>();
  // The cast is to the toolkit's base renderer, which gives access to the native text field. A
  // reference cast throws on a mismatch, so a renderer that no longer derives from it fails the
  // test here.
  auto& entryRenderer =
      dynamic_cast<platform::ui::EntryRenderer&>(RendererRegistry::RendererFor(*entry));
  EXPECT_TRUE(entry->Focus());
  // Read while the entry still has focus; after Unfocus a hidden keyboard would prove nothing.
  EXPECT_FALSE(entryRenderer.TextField().ShowsSystemKeyboard());
  entry->Unfocus();

  NumericSearchBar search;
  auto& searchRenderer =
      dynamic_cast<platform::ui::SearchBarRenderer&>(RendererRegistry::RendererFor(search));
  EXPECT_EQ(searchRenderer.SearchBar().KeyboardType(), platform::ui::kKeyboardTypeNumberPad);
}

// Of the three arrangements, the first gives the plot its size of 200 by 100, the second only
// moves it and the third makes it 300 by 120. Two invalidations are therefore expected, both with
// UpdateData false, since a new size needs a redraw but leaves the data as it was.
TEST_F(AppRenderersTest, AResizedPlotIsRedrawnWithoutUpdatingItsData) {
  auto model = std::make_shared<platform::plot::PlotModel>();
  std::vector<bool> invalidations;
  // Subscribed before the model is given to the plot, so an invalidation raised by attaching it
  // would be recorded too and break the expected count.
  const auto invalidated =
      model->Invalidated().Subscribe([&](const platform::plot::PlotInvalidatedArgs& args) {
        invalidations.push_back(args.UpdateData);
      });
  platform::ui::PlotView plot;
  plot.SetModel(model);
  // Called for its effect: the renderer must exist before the first Arrange to react to the size
  // change.
  RendererRegistry::RendererFor(plot);
  plot.Arrange(Rect{0, 0, 200, 100});
  plot.Arrange(Rect{10, 0, 200, 100});  // moved, not resized
  plot.Arrange(Rect{10, 0, 300, 120});
  EXPECT_EQ(invalidations, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace velkaro
