/*
 * Checks bindings against view models made of notifying properties, including a path that steps
 * through one notifying object into another. Changes made on the main thread show at once. Changes
 * made on a pool thread reach the label only when the main loop runs, so those tests make the
 * change, wait for the pool, run the loop and then look at the label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

class ChartBuilder final : public rx::NotifyingObject {
 public:
  // The property is given its owner and its name; the name is what a binding path such as
  // "Chart.Title" refers to.
  rx::Property<std::string> Title{this, "Title", "Temperature"};
};

class ChartViewModel final : public rx::NotifyingObject {
 public:
  rx::Property<std::shared_ptr<ChartBuilder>> Chart{this, "Chart",
                                                    std::make_shared<ChartBuilder>()};
  rx::Property<std::string> Search{this, "Search"};
};

TEST(ViewModelBindingTest, PathsStepThroughNotifyingObjects) {
  // A chart reached only as a property value is registered once by the app.
  RegisterNamedType<ChartBuilder>();
  auto vm = std::make_shared<ChartViewModel>();
  auto title = std::make_shared<Label>();
  auto search = std::make_shared<Entry>();
  title->SetBinding(Label::TextProperty, Binding{"Chart.Title"});
  search->SetBinding(InputView::TextProperty, Binding{"Search"});
  title->SetBindingContext(vm);
  search->SetBindingContext(vm);
  EXPECT_EQ(title->Text(), "Temperature");

  // Only the inner object changes here, so the binding must listen to it as well as to the view
  // model.
  vm->Chart.Get()->Title.Set("Humidity");
  EXPECT_EQ(title->Text(), "Humidity");
  auto next = std::make_shared<ChartBuilder>();
  next->Title.Set("Battery");
  // Swapping the inner object must make the path read again from the new one, whose title was set
  // beforehand.
  vm->Chart.Set(next);
  EXPECT_EQ(title->Text(), "Battery");

  // Neither binding names a mode; the entry's text still writes back to the view model by default.
  search->SetText("12");
  EXPECT_EQ(vm->Search.Get(), "12");
  vm->Search.Set("123");
  EXPECT_EQ(search->Text(), "123");
}

TEST(ViewModelBindingTest, ChangesOnAPoolThreadReachTheLabelThroughTheMainLoop) {
  RegisterNamedType<ChartBuilder>();
  auto vm = std::make_shared<ChartViewModel>();
  auto title = std::make_shared<Label>();
  title->SetBinding(Label::TextProperty, Binding{"Chart.Title"});
  title->SetBindingContext(vm);
  std::vector<std::string> shown;
  const core::Connection shownLog =
      title->PropertyChanged().Subscribe([&](const PropertyChangedArgs& args) {
        if (args.PropertyName == "Text") shown.push_back(title->Text());
      });
  // Subscribed after the binding: a throwing binding would keep this from hearing the change.
  int laterObserverCalls = 0;
  const core::Connection later = vm->Chart.Get()->PropertyChanged().Subscribe(
      [&](const rx::PropertyChangeArgs&) { ++laterObserverCalls; });
  // Waits up to five seconds for the pool to run the change, so the checks after it do not race
  // with it.
  const auto onPool = [](auto change) {
    return async::WaitFor(async::RunOnThreadPool(std::move(change)),
                          core::TimeSpan::FromSeconds(5));
  };

  EXPECT_TRUE(onPool([vm] {
    vm->Chart.Get()->Title.Set("Humidity");
    vm->Chart.Get()->Title.Set("Battery");
  }));
  // Both changes got past the binding's handler, so it did not throw on the pool thread.
  EXPECT_EQ(laterObserverCalls, 2);
  EXPECT_EQ(title->Text(), "Temperature");  // not touched off the main thread
  async::MainLoop::Instance().RunUntilIdle();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Battery");
  // The loop may deliver the two changes one by one or only the last value, but it must not
  // reorder them or end on the older one.
  EXPECT_TRUE(shown.size() == 1 || shown == (std::vector<std::string>{"Humidity", "Battery"}));

  auto next = std::make_shared<ChartBuilder>();
  next->Title.Set("Pressure");
  // This time the inner object itself is replaced from the pool.
  EXPECT_TRUE(onPool([vm, next] { vm->Chart.Set(next); }));
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(title->Text(), "Pressure");

  // A label gone before the loop runs is not reached.
  EXPECT_TRUE(onPool([next] { next->Title.Set("Wind"); }));
  // The update for "Wind" may still be queued when the label is destroyed, so running the loop
  // must not touch the label. There is nothing left to compare; the test passes by getting
  // through.
  title.reset();
  async::MainLoop::Instance().RunUntilIdle();
}

}  // namespace
}  // namespace platform::ui
