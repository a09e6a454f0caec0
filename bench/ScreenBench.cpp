/*
 * Times the drawing of an already built page into a cairo image. The controls are created, filled
 * and laid out once before the loop, and the image has the same 390 by 844 size as the layout.
 * Draw is handed only the cairo context and the window size, so the page must be set on the
 * application and laid out first.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/ImageSurface.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/StackLayout.h"

namespace {

using namespace platform;

// A full page under a navigation bar: a heading and a list of 50 rows, each a label pair,
// every row realised, drawn on a phone-sized window as a screenshot draws it.
void RenderPageWithFiftyRows(benchmark::State& state) {
  ui::Application application;
  auto page = std::make_shared<ui::ContentPage>();
  page->SetTitle("Readings");
  auto stack = std::make_shared<ui::StackLayout>();
  auto heading = std::make_shared<ui::Label>();
  heading->SetText("Last 50 readings");
  heading->SetFontSize(ui::NamedSize::Large);
  auto list = std::make_shared<ui::ListView>();
  // 50 rows of 14 take 700 of the 844 units of height, which leaves 144 for the bar and the
  // heading.
  list->SetRowHeight(14);
  list->SetItemTemplate(ui::DataTemplate([] {
    auto row = std::make_shared<ui::StackLayout>();
    row->SetOrientation(ui::StackOrientation::Horizontal);
    auto name = std::make_shared<ui::Label>();
    // The path "." binds to the item itself, here a text such as "Sensor 1".
    name->SetBinding(ui::Label::TextProperty, ui::Binding{"."});
    auto value = std::make_shared<ui::Label>();
    value->SetText("21.5 \u00B0C");
    row->Add(name);
    row->Add(value);
    auto cell = std::make_shared<ui::ViewCell>();
    cell->SetView(row);
    return cell;
  }));
  std::vector<core::Value> items;
  for (int i = 1; i <= 50; ++i) items.emplace_back("Sensor " + std::to_string(i));
  list->SetItems(std::move(items));
  stack->Add(heading);
  stack->Add(list);
  page->SetContent(stack);
  application.SetMainPage(std::make_shared<ui::NavigationPage>(page));
  ui::Harness harness;
  harness.LayOut(390, 844);
  // Finishes queued work here, so that it does not fall into the first timed draw.
  harness.RunUntilIdle();

  render::ImageSurface image(390, 844);
  cairo_t* cr = cairo_create(image.Native());
  const render::ScreenRenderer renderer;
  for (auto _ : state) {
    renderer.Draw(cr, harness.WindowSize());
    // Makes cairo complete any pending drawing to the image within the iteration that asked for
    // it.
    cairo_surface_flush(image.Native());
  }
  cairo_destroy(cr);
  // Reports how many rows really had cells, to show that the drawing covered the list.
  state.counters["rows"] = static_cast<double>(list->RealizedCells().size());
}
BENCHMARK(RenderPageWithFiftyRows)->Unit(benchmark::kMillisecond);

}  // namespace
