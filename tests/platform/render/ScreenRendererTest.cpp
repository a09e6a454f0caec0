/*
 * Draws whole screens of UI elements into an image and checks its pixels. A test builds a page and
 * hands it to Show, which makes it the main page, lays it out at 360 by 640 and runs pending work;
 * Render then gives the image. Element positions come from the harness through WindowRect, and the
 * pixel helpers look there for ink or colours. After a change such as a swipe or a pushed page,
 * the tests run pending work before the next Render. Dialogs, toasts and the main loop are reached
 * through shared instances, so TearDown clears them between tests.
 */
#include "platform/render/ScreenRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ui/Application.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/FlyoutPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoaderImage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabbedPage.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/platform/render/ReferenceCharts.h"

namespace platform::render {
namespace {

using testing::InkBounds;
using testing::kRed;
using testing::kWhite;

Rect ToRender(const ui::Rect& r) { return Rect{r.X, r.Y, r.Width, r.Height}; }

Rect WindowRect(const ui::Element& element) { return ToRender(ui::Harness::WindowBounds(element)); }

// Coordinates are cut to whole pixels: an element 45 high at y 20 is sampled at row 42.
core::Color CentreOf(const ImageSurface& image, const ui::Element& element) {
  const Rect r = WindowRect(element);
  return image.PixelAt(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height / 2));
}

// A small screen under a navigation bar: a label, a red box, a button, an entry, a switch, a
// list of five rows and a chart.
class ReferencePage : public ui::ContentPage {
 public:
  ReferencePage() {
    SetTitle("Readings");
    AddToolbarItem(std::make_shared<ui::ToolbarItem>());
    ToolbarItems().front()->SetText("Add");
    auto stack = std::make_shared<ui::StackLayout>();
    stack->SetSpacing(0);
    label->SetText("Reference");
    label->SetHorizontalOptions(ui::LayoutOptions::Start());
    box->SetColor(kRed);
    box->SetHeightRequest(30);
    button->SetText("Go");
    entry->SetPlaceholder("Name");
    toggle->SetIsToggled(true);
    toggle->SetHorizontalOptions(ui::LayoutOptions::Start());
    list->SetRowHeight(30);
    // Five rows of 30 fill this height exactly, so the list shows its items without scrolling.
    list->SetHeightRequest(150);
    list->SetItemTemplate(ui::DataTemplate([] {
      auto cell = std::make_shared<ui::TextCell>();
      // The path "." binds to the item itself, here a plain string, and not to one of its
      // properties.
      cell->SetBinding(ui::TextCell::TextProperty, ui::Binding{"."});
      return cell;
    }));
    list->SetItems({core::Value("one"), core::Value("two"), core::Value("three"),
                    core::Value("four"), core::Value("five")});
    chart->Model.Invalidate(true);
    // An aliasing shared_ptr: it points at the model inside the chart but shares ownership of the
    // chart, so the model lives as long as this pointer is held. A separate owning pointer to the
    // member would try to delete it on its own.
    plot->SetModel(std::shared_ptr<plot::PlotModel>(chart, &chart->Model));
    plot->SetHeightRequest(200);
    for (const std::shared_ptr<ui::View>& view :
         std::vector<std::shared_ptr<ui::View>>{label, box, button, entry, toggle, list, plot}) {
      stack->Add(view);
    }
    SetContent(stack);
  }

  std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>();
  std::shared_ptr<ui::BoxView> box = std::make_shared<ui::BoxView>();
  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>();
  std::shared_ptr<ui::Entry> entry = std::make_shared<ui::Entry>();
  std::shared_ptr<ui::Switch> toggle = std::make_shared<ui::Switch>();
  std::shared_ptr<ui::ListView> list = std::make_shared<ui::ListView>();
  std::shared_ptr<testing::DualAxisChart> chart = std::make_shared<testing::DualAxisChart>();
  std::shared_ptr<ui::PlotView> plot = std::make_shared<ui::PlotView>();
};

class ScreenRendererTest : public ::testing::Test {
 protected:
  // The order matters: there must be a main page to lay out, and work queued by setting it or
  // laying it out has to finish before Render.
  void Show(std::shared_ptr<ui::Page> page) {
    application.SetMainPage(std::move(page));
    harness.LayOut(360, 640);
    harness.RunUntilIdle();
  }
  ImageSurface Render() const { return renderer.Render(harness.WindowSize()); }
  // An unanswered dialog would stay in the shared queue and could be drawn over the next test's
  // page. The loop runs last, so that work queued by dismissing and resetting is finished here
  // too.
  void TearDown() override {
    while (auto dialog = ui::PageDialogQueue::Instance().Front()) dialog->Dismiss();
    dialogs::DialogService::Instance().Reset();
    async::MainLoop::Instance().RunUntilIdle();
  }

  ui::Application application;
  ui::Harness harness;
  ScreenRenderer renderer;
};

TEST_F(ScreenRendererTest, DrawsTheReferencePageWhereItsElementsAreLaidOut) {
  auto page = std::make_shared<ReferencePage>();
  Show(std::make_shared<ui::NavigationPage>(page));
  const ImageSurface image = Render();
  ASSERT_EQ(image.Width(), 360);
  ASSERT_EQ(image.Height(), 640);

  // The bar: its own background, the title in its middle and the toolbar item on the right.
  const ScreenTheme& theme = renderer.Theme();
  EXPECT_TRUE(testing::Near(image.PixelAt(3, 3), theme.BarBackground, 2));
  const Rect bar{0, 0, 360, ui::NavigationPage::kBarHeight};
  // The middle 180 pixels hold the title but not the toolbar item, and the last 2 rows are left
  // out so the bar's lower edge does not count as ink.
  const auto title = InkBounds(image, Rect{90, 0, 180, bar.Height - 2}, theme.BarBackground);
  ASSERT_TRUE(title);
  EXPECT_TRUE(bar.Contains(*title));
  EXPECT_NEAR(title->Center().X, 180, 4);
  EXPECT_TRUE(InkBounds(image, Rect{300, 0, 60, bar.Height - 2}, theme.BarBackground));

  // The label's text lies inside the label, and nothing else is drawn on its row.
  const Rect label = WindowRect(*page->label);
  // The search covers the full window width, so text running out of the label would be found and
  // fail the check below.
  const auto text = InkBounds(image, Rect{0, label.Y, 360, label.Height}, kWhite);
  ASSERT_TRUE(text);
  EXPECT_TRUE(testing::Grow(label, 1).Contains(*text));

  EXPECT_TRUE(testing::Near(CentreOf(image, *page->box), kRed, 8));
  EXPECT_TRUE(InkBounds(image, WindowRect(*page->button), kWhite));
  // Growing by -3 shrinks the rectangle, which leaves the entry's border out.
  const auto placeholder = InkBounds(image, testing::Grow(WindowRect(*page->entry), -3), kWhite);
  ASSERT_TRUE(placeholder);
  EXPECT_LT(placeholder->Width, 60) << "only the placeholder, not a border, inside the field";
  // The switch is on, so its knob is at the far end and a point 8 from the left shows the track's
  // colour.
  const Rect track = WindowRect(*page->toggle);
  EXPECT_TRUE(testing::Near(
      image.PixelAt(static_cast<int>(track.X + 8), static_cast<int>(track.Y + track.Height / 2)),
      theme.SwitchOn));

  // Every row of the list shows its text.
  for (const auto& cell : page->list->RealizedCells()) {
    // Two rows of pixels are left out at the top and bottom, so a separator line cannot pass for
    // text.
    const Rect row = WindowRect(*cell);
    EXPECT_TRUE(
        InkBounds(image, Rect{row.X + 10, row.Y + 2, row.Width / 2, row.Height - 4}, kWhite))
        << "row at " << row.Y;
  }
  // The chart draws its red series inside the plot view.
  const Rect plot = WindowRect(*page->plot);
  bool red = false;
  // Looking at one column in three is enough for a curve that runs across the view, and the loop
  // ends at the first hit.
  for (int x = static_cast<int>(plot.X); x < static_cast<int>(plot.Right()) && !red; x += 3) {
    red = testing::ColumnHas(image, x, static_cast<int>(plot.Y), static_cast<int>(plot.Bottom()),
                             core::Color::FromRgb(255, 0, 0), 60);
  }
  EXPECT_TRUE(red);
}

TEST_F(ScreenRendererTest, DrawsLabelSpansInTheirColoursAndTruncatesWithinTheBounds) {
  const core::Color blue = core::Color::FromRgb(0, 0, 230);
  auto spans = std::make_shared<ui::Label>();
  spans->SetFormattedText(
      ui::FormattedText{{ui::Span{"Warm ", 20, ui::FontAttributes::None, kRed},
                         ui::Span{"cold", 20, ui::FontAttributes::Bold, blue}}});
  auto truncated = std::make_shared<ui::Label>();
  truncated->SetText(std::string(80, 'W'));
  truncated->SetLineBreakMode(ui::LineBreakMode::TailTruncation);
  // The margins leave 320 of the 360 and give overflowing text blank space to show up in. The ink
  // must then be wider than 320 - 30 = 290 to count as a filled line.
  truncated->SetMargin(ui::Thickness{20, 0, 20, 0});
  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(spans);
  stack->Add(truncated);
  auto page = std::make_shared<ui::ContentPage>();
  page->SetContent(stack);
  Show(page);
  const ImageSurface image = Render();

  const Rect words = WindowRect(*spans);
  const auto hasColour = [&](core::Color colour) {
    for (int x = static_cast<int>(words.X); x < static_cast<int>(words.Right()); ++x) {
      if (testing::ColumnHas(image, x, static_cast<int>(words.Y), static_cast<int>(words.Bottom()),
                             colour, 60)) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(hasColour(kRed));
  EXPECT_TRUE(hasColour(blue));

  const Rect line = WindowRect(*truncated);
  const auto ink = InkBounds(image, Rect{0, line.Y, 360, line.Height}, kWhite);
  ASSERT_TRUE(ink);
  EXPECT_TRUE(testing::Grow(line, 1).Contains(*ink));
  EXPECT_GT(ink->Width, line.Width - 30) << "the line is filled up to its ellipsis";
}

TEST_F(ScreenRendererTest, DrawsAScrolledListsRowsBelowItsHeaderOnly) {
  auto header = std::make_shared<ui::BoxView>();
  header->SetColor(kRed);
  header->SetHeightRequest(30);
  auto list = std::make_shared<ui::ListView>();
  list->SetHeader(header);
  std::vector<core::Value> rows;
  for (int i = 0; i < 20; ++i) rows.emplace_back("Row " + std::to_string(i));
  list->SetItems(rows);
  auto page = std::make_shared<ui::ContentPage>();
  page->SetContent(list);
  Show(page);
  // Row 5 becomes the first one below the header, so its top must be at the header's height of 30.
  list->ScrollTo(5);
  const ImageSurface image = Render();
  // Rows 3 and 4 lie under the header now, and none of their text or lines shows on it.
  EXPECT_EQ(InkBounds(image, WindowRect(*header), kRed), std::nullopt);
  // The realized cells are indexed from row 0, so those scrolled out above still count here.
  const Rect first = WindowRect(*list->RealizedCells()[5]);
  EXPECT_EQ(first.Y, 30);
  EXPECT_TRUE(InkBounds(image, first, kWhite));
}

TEST_F(ScreenRendererTest, DrawsTheCurrentTabInTheTintAndTheOthersGrey) {
  auto tabs = std::make_shared<ui::TabbedPage>();
  for (const char* title : {"Heat", "Health"}) {
    auto child = std::make_shared<ui::ContentPage>();
    child->SetTitle(title);
    tabs->Add(child);
  }
  Show(tabs);
  const ImageSurface image = Render();
  // The tab bar takes the bottom of the 640 high window; its first 2 rows are skipped so a line
  // along its edge is not taken for a title.
  const double top = 640 - ui::TabbedPage::kTabBarHeight + 2;
  const auto hasInkOf = [&](Rect region, core::Color color) {
    for (int x = static_cast<int>(region.X); x < static_cast<int>(region.Right()); ++x) {
      if (testing::ColumnHas(image, x, static_cast<int>(region.Y),
                             static_cast<int>(region.Bottom()), color, 50)) {
        return true;
      }
    }
    return false;
  };
  const Rect first{0, top, 180, ui::TabbedPage::kTabBarHeight - 2};
  const Rect second{180, top, 180, ui::TabbedPage::kTabBarHeight - 2};
  EXPECT_TRUE(hasInkOf(first, renderer.Theme().Tint));
  // The absence of tint would also hold for an empty tab, so the next check asks for ink as well.
  EXPECT_FALSE(hasInkOf(second, renderer.Theme().Tint));
  EXPECT_TRUE(InkBounds(image, second, renderer.Theme().BarBackground));
}

TEST_F(ScreenRendererTest, DrawsAPageDialogAndAToastAboveThePage) {
  auto page = std::make_shared<ui::ContentPage>();
  Show(page);
  const auto answer = page->DisplayAlert("Delete", "Remove the reading?", "Yes", "No");
  dialogs::DialogService::Instance().Toast("Saved");
  async::MainLoop::Instance().RunUntilIdle();
  const ImageSurface image = Render();
  const ScreenTheme& theme = renderer.Theme();
  // The page is dimmed around the dialog, which sits in the middle with its texts.
  EXPECT_LT(image.PixelAt(5, 5).RedByte(), 200);
  EXPECT_TRUE(testing::Near(image.PixelAt(180 - 120, 320), theme.DialogBackground, 3));
  EXPECT_TRUE(InkBounds(image, Rect{60, 260, 240, 120}, theme.DialogBackground));
  // The toast: a dark box near the bottom with light text in it.
  const auto toast = InkBounds(image, Rect{0, 450, 360, 150}, image.PixelAt(5, 600), 60);
  // The dimmed page has no fixed colour to compare with, so the background was sampled from the
  // image itself, at the left edge beside the toast.
  ASSERT_TRUE(toast);
  EXPECT_NEAR(toast->Center().X, 180, 4);
}

// Gives a page that can be told apart by its background alone, so a single pixel shows which page
// is on top.
std::shared_ptr<ui::ContentPage> ColouredPage(const char* title, core::Color colour) {
  auto page = std::make_shared<ui::ContentPage>();
  page->SetTitle(title);
  page->SetBackgroundColor(colour);
  return page;
}

TEST_F(ScreenRendererTest, DrawsTheCarouselPositionThePresentedFlyoutAndModalPagesOnTop) {
  const core::Color green = core::Color::FromRgb(0, 160, 0);
  const core::Color blue = core::Color::FromRgb(0, 0, 200);
  auto carousel = std::make_shared<ui::CarouselPage>();
  carousel->Add(ColouredPage("One", kWhite));
  carousel->Add(ColouredPage("Two", kWhite));
  carousel->Add(ColouredPage("Three", kWhite));
  auto flyout = std::make_shared<ui::FlyoutPage>();
  flyout->SetFlyout(ColouredPage("Menu", green));
  flyout->SetDetail(carousel);
  Show(flyout);

  // Three dots at the bottom; the current one is the dark one.
  const ImageSurface first = Render();
  const auto dots = InkBounds(first, Rect{0, 600, 360, 40}, kWhite);
  ASSERT_TRUE(dots);
  EXPECT_NEAR(dots->Center().X, 180, 2);
  carousel->SwipeToNext();
  harness.RunUntilIdle();
  const ImageSurface second = Render();
  // The ink box spans the three dots, so its centre is the second dot and 4 in from its left edge
  // is the first. Swiping moves the dark dot from first to second: red rises on the left and falls
  // in the middle.
  const int left = static_cast<int>(dots->X + 4);
  const int middle = static_cast<int>(dots->Center().X);
  EXPECT_LT(first.PixelAt(left, 620).RedByte(), second.PixelAt(left, 620).RedByte());
  EXPECT_GT(first.PixelAt(middle, 620).RedByte(), second.PixelAt(middle, 620).RedByte());

  // A closed menu is not drawn; an open one covers its part of the dimmed detail.
  EXPECT_TRUE(testing::Near(second.PixelAt(10, 300), kWhite, 2));
  flyout->SetIsPresented(true);
  harness.RunUntilIdle();
  const ImageSurface open = Render();
  // The point at x 10 lies under the open menu and the one at x 350 beyond it, where the white
  // detail is dimmed to below 200.
  EXPECT_TRUE(testing::Near(open.PixelAt(10, 300), green, 2));
  EXPECT_LT(open.PixelAt(350, 300).RedByte(), 200);

  // The menu is still open at this point, so blue at x 10 shows that the modal page covers the
  // flyout too, not just the detail.
  const auto modal = application.AppNavigation().PushModal(ColouredPage("Modal", blue));
  harness.RunUntilIdle();
  EXPECT_TRUE(testing::Near(Render().PixelAt(10, 300), blue, 2));
}

TEST_F(ScreenRendererTest, DrawsTheMenuButtonOnTheBarOfTheDetailsRootPageOnly) {
  auto flyout = std::make_shared<ui::FlyoutPage>();
  flyout->SetFlyout(ColouredPage("Menu", kWhite));
  auto root = ColouredPage("Home", kWhite);
  flyout->SetDetail(std::make_shared<ui::NavigationPage>(root));
  Show(flyout);
  // Three lines of the tint across the left of the bar.
  const auto bars = [&](const ImageSurface& image) {
    int lines = 0;
    for (int y = 0; y < static_cast<int>(ui::NavigationPage::kBarHeight); ++y) {
      bool line = true;
      // A row counts only if the 18 pixels from x 14 to 31 are all near the tint, which the
      // strokes of a letter or an arrow hardly fill.
      for (int x = 14; x < 32 && line; ++x) {
        line = testing::Near(image.PixelAt(x, y), renderer.Theme().Tint, 30);
      }
      // Counts a line at its first row only: if rows 10 and 11 are both tinted, row 11 is skipped
      // because the pixel above it is tinted already.
      if (line && (y == 0 || !testing::Near(image.PixelAt(14, y - 1), renderer.Theme().Tint, 30))) {
        ++lines;
      }
    }
    return lines;
  };
  EXPECT_EQ(bars(Render()), 3);

  root->GetNavigation().Push(ColouredPage("Reading", kWhite));
  harness.RunUntilIdle();
  EXPECT_EQ(bars(Render()), 0) << "the back button takes its place";
  root->GetNavigation().Pop();
  // The root page is back, so the bar would show the menu button again; a count of 0 now has to
  // come from this setting.
  flyout->SetShowsToolbarButton(false);
  harness.RunUntilIdle();
  EXPECT_EQ(bars(Render()), 0);
}

TEST_F(ScreenRendererTest, DrawsTheIconsOfACrowdedBarAndKeepsTheTitleClearOfThem) {
  auto page = ColouredPage("A title far too long for what the items leave of the bar", kWhite);
  for (const char* text : {"Subjects", "Search", "Sort order"}) {
    auto item = std::make_shared<ui::ToolbarItem>();
    item->SetText(text);
    item->SetIconImageSource(ui::ImageSource::FromFile("missing.png"));
    page->AddToolbarItem(item);
  }
  Show(std::make_shared<ui::NavigationPage>(page));
  const ImageSurface image = Render();
  const ScreenTheme& theme = renderer.Theme();
  const double bar = ui::NavigationPage::kBarHeight - 2;
  // Icons of 24 from 8 short of the right edge, 12 apart: 328-352, 292-316, 256-280.
  for (const double icon : {328.0, 292.0, 256.0}) {
    EXPECT_TRUE(InkBounds(image, Rect{icon, 0, 24, bar}, theme.BarBackground)) << icon;
  }
  // The gaps run from 316 to 328 and from 280 to 292; sampling 10 pixels from 1 inside keeps
  // smoothed icon edges out.
  for (const double gap : {317.0, 281.0}) {
    EXPECT_FALSE(InkBounds(image, Rect{gap, 0, 10, bar}, theme.BarBackground))
        << "neither text nor title between the icons at " << gap;
  }
  // The region ends at 256, where the leftmost icon starts; the title must stop more than 11 short
  // of it.
  const auto title = InkBounds(image, Rect{90, 0, 166, bar}, theme.BarBackground);
  ASSERT_TRUE(title);
  EXPECT_LT(title->Right(), 245);
}

struct ImageCase {
  const char* Name;
  const char* Source;
  const char* Tint;
  core::Color Expected;
};

TEST_F(ScreenRendererTest, DrawsImagesTintedOrAsThePlaceholder) {
  // A folder of this process alone, so parallel runs never remove each other's image.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("velkaro-screen-images-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // The file is plain white, so blue in the result can only come from the tint.
    ImageSurface white(4, 4);
    cairo_t* cr = cairo_create(white.Native());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    white.WriteToPng((folder / "dot.png").string());
  }
  // This directory is set for the whole process, so it is set back at the end. The pixel checks
  // use EXPECT, which lets the loop go on, so a failed one does not skip that step.
  ui::ImageLoader::SetResourceDirectory(folder);
  // The first source names the file without its extension. The second has no file in the folder
  // and must give the grey placeholder, untouched by the tint.
  const std::vector<ImageCase> cases{
      {"tinted", "dot", "#0000FF", core::Color::FromRgb(0, 0, 255)},
      {"missing file", "missing", "#0000FF", core::Color::FromRgb(211, 211, 211)},
  };
  for (const ImageCase& c : cases) {
    auto image = std::make_shared<ui::LoaderImage>();
    image->SetSource(ui::ImageSource::FromFile(c.Source));
    image->SetTransformations({std::make_shared<ui::TintTransform>(c.Tint)});
    image->SetWidthRequest(40);
    image->SetHeightRequest(40);
    image->SetHorizontalOptions(ui::LayoutOptions::Start());
    image->SetVerticalOptions(ui::LayoutOptions::Start());
    auto page = std::make_shared<ui::ContentPage>();
    page->SetContent(image);
    Show(page);
    const ImageSurface drawn = Render();
    EXPECT_TRUE(testing::Near(drawn.PixelAt(5, 10), c.Expected, 3)) << c.Name;
  }
  ui::ImageLoader::SetResourceDirectory("resources");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::render
