/*
 * Times two costs of the UI layer: laying out a templated list, and carrying property changes
 * through a binding into a label. Both benchmarks feed the UI from one in-memory notifying object,
 * which stores a value under a name and then raises that name to its subscribers. Objects,
 * templates and bindings are built before the timed loop, so only the layout or the updates are
 * measured.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"

namespace {

using namespace platform;

// A notifying object with one changing value per name.
class Model final : public core::INamedProperties {
 public:
  // Stores before raising, so a handler that reads the value back gets the new one. Equal values
  // aren't filtered out: each call raises.
  void Set(const std::string& name, core::Value value) {
    values_[name] = std::move(value);
    changed_.Raise(name);
  }
  std::vector<core::PropertyDescriptor> Properties() const override { return {}; }
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override {
    // Any name is reported as present, even one never set; reading such a name still throws in
    // GetValue.
    return core::PropertyDescriptor{std::string(name), typeid(core::Value), true};
  }
  core::Value GetValue(std::string_view name) const override {
    auto found = values_.find(std::string(name));
    if (found == values_.end()) throw core::KeyNotFoundError(std::string(name));
    return found->second;
  }
  void SetValue(std::string_view name, const core::Value& value) override {
    Set(std::string(name), value);
  }
  core::Connection ObserveChanges(std::string_view name, ChangeHandler handler) const override {
    // One event serves all names, so a change calls every subscriber and each compares the name.
    // The name is copied because the view may not outlive this call.
    return changed_.Subscribe([name = std::string(name), handler](const std::string& changed) {
      if (changed == name) handler(changed);
    });
  }

 private:
  std::map<std::string, core::Value> values_;
  // Mutable because ObserveChanges is const yet has to subscribe.
  mutable core::Event<std::string> changed_;
};

// A row of three labels bound to the item's members.
ui::DataTemplate ThreeLabelTemplate() {
  return ui::DataTemplate([] {
    auto row = std::make_shared<ui::Grid>();
    row->SetColumnDefinitions(
        {ui::GridLength::Star(2), ui::GridLength::Star(1), ui::GridLength::Auto()});
    int column = 0;
    for (const char* member : {"Name", "Value", "Unit"}) {
      auto label = std::make_shared<ui::Label>();
      label->SetBinding(ui::Label::TextProperty, ui::Binding{member});
      // The post-increment puts Name, Value and Unit in columns 0, 1 and 2, matching the three
      // definitions above.
      row->Add(label, column++, 0);
    }
    auto cell = std::make_shared<ui::ViewCell>();
    cell->SetView(row);
    return cell;
  });
}

void LayoutThousandRowsOfThreeLabels(benchmark::State& state) {
  ui::RegisterNamedType<Model>();
  std::vector<core::Value> items;
  for (int i = 0; i < 1000; ++i) {
    auto item = std::make_shared<Model>();
    item->Set("Name", "Sensor " + std::to_string(i));
    // Row 3, for example, holds "Sensor 3", 1.5 and the unit.
    item->Set("Value", i * 0.5);
    item->Set("Unit", "°C");
    items.push_back(item);
  }
  auto list = std::make_shared<ui::ListView>();
  list->SetHasUnevenRows(true);
  list->SetItemTemplate(ThreeLabelTemplate());
  list->SetItems(std::move(items));
  for (auto _ : state) {
    list->Arrange(ui::Rect{0, 0, 390, 844});
    benchmark::DoNotOptimize(list->RowHeights());
  }
}
BENCHMARK(LayoutThousandRowsOfThreeLabels)->Unit(benchmark::kMillisecond);

void TenThousandUpdatesThroughATwoStepPath(benchmark::State& state) {
  ui::RegisterNamedType<Model>();
  auto chart = std::make_shared<Model>();
  chart->Set("Title", "start");
  auto viewModel = std::make_shared<Model>();
  viewModel->Set("Chart", chart);
  auto label = std::make_shared<ui::Label>();
  label->SetBindingContext(viewModel);
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"Chart.Title"});
  for (auto _ : state) {
    // Only the inner object changes, so each update enters at the path's second step. The numbers
    // run from 0 to 9999 and start over, so no write repeats the value before it. One iteration
    // covers all ten thousand updates, and the reported time is for the whole batch.
    for (int i = 0; i < 10000; ++i) chart->Set("Title", i);
    benchmark::DoNotOptimize(label->Text());
  }
}
BENCHMARK(TenThousandUpdatesThroughATwoStepPath)->Unit(benchmark::kMillisecond);

}  // namespace
