#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"

namespace {

using namespace platform;

// A notifying object with one changing value per name.
class Model final : public core::INamedProperties {
 public:
  void Set(const std::string& name, core::Value value) {
    values_[name] = std::move(value);
    changed_.Raise(name);
  }
  std::vector<core::PropertyDescriptor> Properties() const override { return {}; }
  std::optional<core::PropertyDescriptor> FindProperty(std::string_view name) const override {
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
    return changed_.Subscribe([name = std::string(name), handler](const std::string& changed) {
      if (changed == name) handler(changed);
    });
  }

 private:
  std::map<std::string, core::Value> values_;
  mutable core::Event<std::string> changed_;
};

std::shared_ptr<ui::View> Row(int index) {
  auto row = std::make_shared<ui::Grid>();
  row->SetColumnDefinitions(
      {ui::GridLength::Star(2), ui::GridLength::Star(1), ui::GridLength::Auto()});
  for (int column = 0; column < 3; ++column) {
    auto label = std::make_shared<ui::Label>();
    label->SetText("Row " + std::to_string(index) + " cell " + std::to_string(column));
    row->Add(label, column, 0);
  }
  return row;
}

void LayoutThousandRowsOfThreeLabels(benchmark::State& state) {
  auto rows = std::make_shared<ui::StackLayout>();
  for (int i = 0; i < 1000; ++i) rows->Add(Row(i));
  auto scroll = std::make_shared<ui::ScrollView>();
  scroll->SetContent(rows);
  for (auto _ : state) {
    scroll->Arrange(ui::Rect{0, 0, 390, 844});
    benchmark::DoNotOptimize(scroll->ContentSize());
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
    for (int i = 0; i < 10000; ++i) chart->Set("Title", i);
    benchmark::DoNotOptimize(label->Text());
  }
}
BENCHMARK(TenThousandUpdatesThroughATwoStepPath)->Unit(benchmark::kMillisecond);

}  // namespace
