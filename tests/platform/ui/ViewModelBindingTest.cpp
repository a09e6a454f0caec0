#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

class ChartBuilder final : public rx::NotifyingObject {
 public:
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

  vm->Chart.Get()->Title.Set("Humidity");
  EXPECT_EQ(title->Text(), "Humidity");
  auto next = std::make_shared<ChartBuilder>();
  next->Title.Set("Battery");
  vm->Chart.Set(next);
  EXPECT_EQ(title->Text(), "Battery");

  search->SetText("12");
  EXPECT_EQ(vm->Search.Get(), "12");
  vm->Search.Set("123");
  EXPECT_EQ(search->Text(), "123");
}

}  // namespace
}  // namespace platform::ui
