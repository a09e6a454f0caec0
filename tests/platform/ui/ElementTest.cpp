/*
 * Checks what can be attached to an element besides plain bindings: styles, data triggers,
 * resources, names and behaviours. A property's value comes in layers, where a local value hides a
 * style's setter, the setter hides the default, and an active trigger covers the local value until
 * it lets go. Resource lookups start at the element, climb through its parents and end at the
 * Application. Names are looked up in the scope that the element belongs to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Element.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "tests/platform/ui/Probe.h"

namespace platform::ui {
namespace {

using testing::FakeViewModel;
using testing::Probe;

// An element type unrelated to Probe, used to show that a style made for Probe is refused
// elsewhere.
class Other : public Element {};

TEST(StyleTest, SettersApplyInOrderAndLocalValuesWin) {
  // The tint is set twice, and the later setter, Blue, wins.
  auto style = std::make_shared<const Style>(Style::For<Probe>({
      {&Probe::TintProperty, core::Color::Named("Red")},
      {&Probe::TintProperty, core::Color::Named("Blue")},
      {&Probe::RatioProperty, 0.0},
  }));
  auto probe = std::make_shared<Probe>();
  probe->SetValue(Probe::RatioProperty, 2.0);
  probe->SetStyle(style);
  EXPECT_EQ(probe->GetValue<core::Color>(Probe::TintProperty), core::Color::Named("Blue"));
  EXPECT_FLOAT_EQ(probe->GetValue<float>(Probe::RatioProperty), 2.0f);

  // Peels off the layers one at a time: the ratio goes from the local 2.0 to the style's 0.0, then
  // to the default 0.5 once the style is removed as well.
  probe->ClearValue(Probe::RatioProperty);
  EXPECT_FLOAT_EQ(probe->GetValue<float>(Probe::RatioProperty), 0.0f);
  probe->SetStyle(nullptr);
  EXPECT_TRUE(probe->GetValue<core::Color>(Probe::TintProperty).IsDefault());
  EXPECT_FLOAT_EQ(probe->GetValue<float>(Probe::RatioProperty), 0.5f);

  auto other = std::make_shared<Other>();
  EXPECT_THROW(other->SetStyle(style), core::ArgumentError);

  Application app;
  app.Resources().Add("ConfirmButtonStyle", style);
  app.Resources().Add("Title", core::Value("no style"));
  auto styled = std::make_shared<Probe>();
  // This probe has no parent, so the style is found in the application's resources. A key that
  // exists but holds another type gives a cast error below, not a missing key.
  styled->SetStyle(styled->FindStyle("ConfirmButtonStyle"));
  EXPECT_EQ(styled->GetValue<core::Color>(Probe::TintProperty), core::Color::Named("Blue"));
  EXPECT_THROW(styled->FindStyle("Title"), core::InvalidCastError);
}

TEST(DataTriggerTest, SettersApplyWhileTheValueMatchesAndRevert) {
  auto vm = std::make_shared<FakeViewModel>(
      std::initializer_list<std::pair<const std::string, core::Value>>{{"IsSubEntry", false}});
  auto probe = std::make_shared<Probe>();
  probe->SetValue(Probe::TextProperty, "own");
  // The trigger is added before there is a context. Once one is set, the bound value is false and
  // does not equal true, so the trigger stays inactive.
  auto trigger = std::make_shared<DataTrigger>(
      Binding{"IsSubEntry"}, true,
      std::vector<Setter>{{&Probe::TextProperty, "sub"}, {&Probe::CountProperty, 20}});
  probe->AddTrigger(trigger);
  probe->SetBindingContext(vm);
  EXPECT_FALSE(trigger->IsActive());

  // The third step checks that the trigger applies again after having let go once. On release Text
  // returns to its local "own", while Count, which has no local value, returns to 0.
  const std::vector<std::pair<bool, std::string>> steps = {
      {true, "sub"}, {false, "own"}, {true, "sub"}};
  for (const auto& [value, text] : steps) {
    vm->Set("IsSubEntry", value);
    EXPECT_EQ(probe->Text(), text);
    EXPECT_EQ(probe->Count(), value ? 20 : 0);
  }
  // The view model still says true at this point, so nothing but the lost context can end the
  // trigger.
  probe->SetBindingContext(core::Value());  // the bound value is gone: the trigger lets go
  EXPECT_EQ(probe->Text(), "own");
}

TEST(ResourceTest, LookupWalksUpToTheApplication) {
  Application app;
  app.Resources().Add("Shared", core::Value("app"));
  app.Resources().Add("Overridden", core::Value("app"));
  auto page = std::make_shared<Probe>();
  page->Resources().Add("Overridden", core::Value("page"));
  auto child = std::make_shared<Probe>();
  page->Add(child);
  // "Shared" is missing from both the child and the page, so the search goes on to the
  // application. "Overridden" exists in both places, and the page's entry wins because it is
  // nearer.
  EXPECT_EQ(child->FindResource("Shared"), core::Value("app"));
  EXPECT_EQ(child->FindResource("Overridden"), core::Value("page"));
  EXPECT_THROW(child->FindResource("Missing"), core::KeyNotFoundError);
  EXPECT_THROW(page->Resources().Get("Missing"), core::KeyNotFoundError);
  EXPECT_EQ(Application::Current(), &app);
}

// Negation undoes itself, so both directions do the same. A value that is not a bool is rejected
// by As.
class Inverse final : public IValueConverter {
 public:
  core::Value Convert(const core::Value& value, std::type_index, const core::Value&,
                      const core::Culture&) const override {
    return !value.As<bool>();
  }
  core::Value ConvertBack(const core::Value& value, std::type_index, const core::Value&,
                          const core::Culture&) const override {
    return !value.As<bool>();
  }
};

TEST(ResourceTest, ConvertersAreFoundByKey) {
  Application app;
  app.Resources().Add("InverseBool", std::make_shared<const Inverse>());
  app.Resources().Add("Title", core::Value("not a converter"));
  auto probe = std::make_shared<Probe>();
  auto converter = probe->FindConverter("InverseBool");
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->Convert(true, typeid(bool), {}, core::Culture::Invariant()),
            core::Value(false));
  // A key holding something other than a converter and a key that does not exist are told apart by
  // the type of the error.
  EXPECT_THROW(probe->FindConverter("Title"), core::InvalidCastError);
  EXPECT_THROW(probe->FindConverter("Missing"), core::KeyNotFoundError);
}

TEST(NameScopeTest, NamesResolveWithinTheNearestScope) {
  auto page = std::make_shared<Probe>();
  page->CreateNameScope();
  page->RegisterName("ThisPage");
  auto label = std::make_shared<Probe>();
  page->Add(label);
  // The label has no scope of its own, so its name goes into the page's scope. It must be added to
  // the page first, or registering would throw as it does for the loose element below.
  label->RegisterName("Title");
  EXPECT_EQ(label->FindByName("ThisPage"), page);
  EXPECT_EQ(page->FindByName("Title"), label);
  // A taken name is refused even when the same element registers it again.
  EXPECT_THROW(label->RegisterName("Title"), core::ArgumentError);

  auto loose = std::make_shared<Probe>();
  EXPECT_THROW(loose->RegisterName("Loose"), core::InvalidOperationError);
  // Without a scope, looking up a name gives null, although registering one is an error.
  EXPECT_EQ(loose->FindByName("ThisPage"), nullptr);

  page->Remove(label);
  // Remove ends the page's hold on the label, and this drops the last reference.
  label.reset();
  EXPECT_EQ(page->FindByName("Title"), nullptr);  // the scope does not keep elements alive
}

// Records changed property names from attachment until detachment. The list stays with the
// behaviour, so it can still be read after removal.
class CountingBehavior final : public Behavior {
 public:
  void OnAttachedTo(Element& element) override {
    // The connection is kept in a member because OnDetachingFrom needs it to end the subscription.
    connection_ = element.PropertyChanged().Subscribe(
        [this](const PropertyChangedArgs& args) { seen.push_back(args.PropertyName); });
  }
  void OnDetachingFrom(Element&) override { connection_.Disconnect(); }
  std::vector<std::string> seen;

 private:
  core::Connection connection_;
};

TEST(BehaviorTest, AttachedBehaviourSeesEventsUntilRemoved) {
  auto probe = std::make_shared<Probe>();
  auto behavior = std::make_shared<CountingBehavior>();
  probe->AddBehavior(behavior);
  probe->SetValue(Probe::TextProperty, "a");
  probe->RemoveBehavior(behavior);
  // Set after the removal, so it must not add a second "Text" to the list.
  probe->SetValue(Probe::TextProperty, "b");
  EXPECT_EQ(behavior->seen, std::vector<std::string>{"Text"});
  EXPECT_TRUE(probe->Behaviors().empty());
}

}  // namespace
}  // namespace platform::ui
