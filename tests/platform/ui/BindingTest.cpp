/*
 * Checks how bindable properties store values and how bindings carry them between a view model and
 * a Probe element. SetBindingContext supplies the source and SetBinding ties a property to a path
 * within it; the two can be called in either order. Source changes then reach the property, and a
 * two-way binding also writes the property's changes back. Add and Remove change the element tree,
 * through which a child gets its inherited context and finds named elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Element.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "tests/platform/ui/Probe.h"

namespace platform::ui {
namespace {

using testing::FakeViewModel;
using testing::Probe;

// Collects the names of changed properties in the order they are raised. The handler captures
// this, so the object must not be copied or moved while subscribed.
class ChangeLog {
 public:
  explicit ChangeLog(const BindableObject& object)
      : connection_(object.PropertyChanged().Subscribe(
            [this](const PropertyChangedArgs& args) { names_.push_back(args.PropertyName); })) {}
  const std::vector<std::string>& Names() const { return names_; }

 private:
  // Declared before connection_, so the list already exists when the handler is subscribed.
  std::vector<std::string> names_;
  core::Connection connection_;
};

TEST(BindablePropertyTest, ChangeIsRaisedOnlyWhenTheStoredValueChanges) {
  struct Case {
    const BindableProperty* Property;
    core::Value First;
    core::Value Second;
    bool RaisedTwice;
  };
  const std::vector<Case> cases = {
      {&Probe::TextProperty, "a", "a", false},
      {&Probe::TextProperty, "a", "b", true},
      {&Probe::CountProperty, 3, 3, false},
      {&Probe::RatioProperty, 2, 2.0, false},  // a whole number widens to the property's float
      {&Probe::TintProperty, core::Color::FromRgb(1, 2, 3), core::Color::FromRgb(1, 2, 3), false},
  };
  for (const Case& c : cases) {
    auto probe = std::make_shared<Probe>();
    ChangeLog log(*probe);
    probe->SetValue(*c.Property, c.First);
    probe->SetValue(*c.Property, c.Second);
    // Each first value differs from the property's default, so there is at least one entry and
    // front() can be read. The second write adds an entry only when its value is a different one.
    EXPECT_EQ(log.Names().size(), c.RaisedTwice ? 2u : 1u) << c.Property->Name();
    EXPECT_EQ(log.Names().front(), c.Property->Name());
  }
  auto probe = std::make_shared<Probe>();
  ChangeLog log(*probe);
  probe->SetValue(Probe::TextProperty, "");  // equal to the default: no change
  EXPECT_TRUE(log.Names().empty());
}

TEST(BindablePropertyTest, ReadsAndWritesAreTypeChecked) {
  auto probe = std::make_shared<Probe>();
  EXPECT_FLOAT_EQ(probe->GetValue<float>(Probe::RatioProperty), 0.5f);
  EXPECT_THROW(probe->GetValue<int>(Probe::TextProperty), core::InvalidCastError);
  EXPECT_THROW(probe->GetValue<std::string>(Probe::CountProperty), core::InvalidCastError);
  EXPECT_THROW(probe->SetValue(Probe::CountProperty, "seven"), core::InvalidCastError);
  // The refused write must leave the stored value, here still the default, as it was.
  EXPECT_EQ(probe->Count(), 0);
  EXPECT_EQ(Probe::CountProperty.DeclaringType(), std::type_index(typeid(Probe)));
  EXPECT_EQ(Probe::CountProperty.DefaultBindingMode(), BindingMode::TwoWay);
}

TEST(BindablePropertyTest, NamedAccessReachesDeclaredProperties) {
  auto probe = std::make_shared<Probe>();
  probe->SetValue("Text", core::Value("by name"));
  EXPECT_EQ(probe->Text(), "by name");
  EXPECT_EQ(probe->GetValue("Count").As<int32_t>(), 0);
  EXPECT_TRUE(probe->FindProperty("BindingContext").has_value());
  // FindProperty answers an unknown name with an empty result, whereas GetValue throws for it.
  EXPECT_FALSE(probe->FindProperty("Missing").has_value());
  EXPECT_THROW(probe->GetValue("Missing"), core::KeyNotFoundError);
}

TEST(BindablePropertyTest, SettingAnElementOffTheMainThreadIsRefused) {
  auto probe = std::make_shared<Probe>();
  bool refused = false;
  // The exception is caught inside the thread, since one that escaped would end the process.
  // Joining at once means the plain bool is read only after the thread is done.
  std::thread([&] {
    try {
      probe->SetValue(Probe::TextProperty, "x");
    } catch (const core::InvalidOperationError&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
  EXPECT_EQ(probe->Text(), "");
}

TEST(BindingTest, ModesCarryValuesOneOrBothWays) {
  struct Case {
    const BindableProperty* Property;
    BindingMode Mode;
    bool WritesBack;
  };
  // Default follows the property: CountProperty then writes back, TextProperty does not.
  const std::vector<Case> cases = {
      {&Probe::CountProperty, BindingMode::Default, true},  // the property's own default
      {&Probe::CountProperty, BindingMode::OneWay, false},
      {&Probe::TextProperty, BindingMode::Default, false},
      {&Probe::TextProperty, BindingMode::TwoWay, true},
  };
  for (const Case& c : cases) {
    // The source starts at 1, as text or as a number to suit the property. Then 2 is set on the
    // source to test the way in, and 3 on the element to test the way back.
    auto vm = FakeViewModel::Make(
        {{"Value", c.Property == &Probe::TextProperty ? core::Value("1") : core::Value(1)}});
    auto probe = std::make_shared<Probe>();
    probe->SetBindingContext(vm);
    probe->SetBinding(*c.Property, Binding{"Value", c.Mode});
    const core::Value two = c.Property == &Probe::TextProperty ? core::Value("2") : core::Value(2);
    vm->Set("Value", two);
    EXPECT_EQ(probe->GetValue(*c.Property), two);
    const core::Value three =
        c.Property == &Probe::TextProperty ? core::Value("3") : core::Value(3);
    probe->SetValue(*c.Property, three);
    // When the mode does not write back, the view model still holds 2 here.
    EXPECT_EQ(vm->Get("Value") == three, c.WritesBack) << c.Property->Name();
  }
}

TEST(BindingTest, MultiStepPathFollowsTheIntermediateObject) {
  auto first = FakeViewModel::Make({{"Model", "first model"}});
  auto second = FakeViewModel::Make({{"Model", "second model"}});
  auto vm = FakeViewModel::Make({{"Chart", first}});
  auto probe = std::make_shared<Probe>();
  probe->SetBinding(Probe::TextProperty, Binding{"Chart.Model"});
  EXPECT_EQ(probe->Text(), "");  // built before the context exists

  probe->SetBindingContext(vm);
  EXPECT_EQ(probe->Text(), "first model");
  first->Set("Model", "changed");
  EXPECT_EQ(probe->Text(), "changed");

  vm->Set("Chart", second);
  EXPECT_EQ(probe->Text(), "second model");
  // After the switch the binding must let go of the old object. A subscription left behind would
  // keep it observed and let its later changes through.
  EXPECT_FALSE(first->HasObservers());
  first->Set("Model", "stale");
  EXPECT_EQ(probe->Text(), "second model");

  vm->Set("Chart", core::Value());  // a missing intermediate: back to the default
  EXPECT_EQ(probe->Text(), "");
  vm->Set("Chart", first);
  // Returning to the first object reads its present value, which was set while nobody was
  // observing it.
  EXPECT_EQ(probe->Text(), "stale");
}

// Gives the binding both kinds of failure on request: Convert throws for the text "bad", and
// ConvertBack throws for every value.
class Suffix final : public IValueConverter {
 public:
  core::Value Convert(const core::Value& value, std::type_index, const core::Value& parameter,
                      const core::Culture&) const override {
    if (value.Is<std::string>() && value.As<std::string>() == "bad") {
      throw core::FormatError("cannot convert");
    }
    return value.ToString() + parameter.ToString();
  }
  core::Value ConvertBack(const core::Value&, std::type_index, const core::Value&,
                          const core::Culture&) const override {
    throw core::NotImplementedError();
  }
};

TEST(BindingTest, ConverterWithParameterThenStringFormat) {
  auto vm = FakeViewModel::Make({{"Name", "a"}});
  auto probe = std::make_shared<Probe>();
  probe->SetBindingContext(vm);
  // The converter runs first and turns "a" into "a!" with its parameter. The format then puts the
  // result in brackets, giving "<a!>".
  probe->SetBinding(Probe::TextProperty,
                    Binding{"Name", BindingMode::TwoWay, std::make_shared<Suffix>(), "!", "<{0}>"});
  EXPECT_EQ(probe->Text(), "<a!>");

  auto sink = std::make_shared<locator::CapturingSink>();
  auto logs = locator::LogManager::Instance();
  auto previous = logs->Sink();
  logs->SetSink(sink);
  vm->Set("Name", "bad");
  EXPECT_EQ(probe->Text(), "<a!>");  // a failed conversion keeps the target
  // The binding is two-way, so this write calls ConvertBack, which throws. That makes the second
  // log record, after the one from Convert.
  probe->SetValue(Probe::TextProperty, "typed");
  EXPECT_EQ(vm->Get("Name"), core::Value("bad"));  // no way back: the source is kept
  // The log manager is shared, so the previous sink goes back before the ASSERT, which would leave
  // the function on failure.
  logs->SetSink(previous);
  ASSERT_EQ(sink->Records().size(), 2u);
  EXPECT_EQ(sink->Records()[0].ErrorType, "platform::core::FormatError");
  EXPECT_EQ(sink->Records()[1].ErrorType, "platform::core::NotImplementedError");
}

TEST(BindingTest, SourceValuesAreConvertedToTheTargetType) {
  struct Case {
    const BindableProperty* Property;
    core::Value Source;
    core::Value Expected;
  };
  // An empty optional becomes empty text, not an error. A colour can be given as a hex code or by
  // name, and a whole number widens to the float property.
  const std::vector<Case> cases = {
      {&Probe::TextProperty, std::optional<int>(), ""},
      {&Probe::TextProperty, std::optional<int>(42), "42"},
      {&Probe::TintProperty, "#FF0000", core::Color::FromRgb(255, 0, 0)},
      {&Probe::TintProperty, "Blue", core::Color::Named("Blue")},
      {&Probe::RatioProperty, 3, 3.0},
  };
  for (const Case& c : cases) {
    auto vm = FakeViewModel::Make({{"Value", c.Source}});
    auto probe = std::make_shared<Probe>();
    probe->SetBindingContext(vm);
    probe->SetBinding(*c.Property, Binding{"Value"});
    EXPECT_EQ(probe->GetValue(*c.Property), c.Expected) << c.Source.ToString();
  }
}

TEST(BindingTest, ValueFromCodeRemovesOnlyAOneWayBinding) {
  auto vm = FakeViewModel::Make({{"Text", "bound"}, {"Count", 1}});
  auto probe = std::make_shared<Probe>();
  probe->SetBindingContext(vm);
  probe->SetBinding(Probe::TextProperty, Binding{"Text"});
  probe->SetBinding(Probe::CountProperty, Binding{"Count"});

  // Text is bound one-way by default, so setting it from code removes its binding. Count is
  // two-way by default, so 5 is passed to the source and the binding stays.
  probe->SetValue(Probe::TextProperty, "local");
  probe->SetValue(Probe::CountProperty, 5);
  EXPECT_EQ(probe->GetBinding(Probe::TextProperty), nullptr);
  ASSERT_NE(probe->GetBinding(Probe::CountProperty), nullptr);

  // With its binding gone, Text keeps "local", while Count still follows the source to 7.
  vm->Set("Text", "ignored");
  vm->Set("Count", 7);
  EXPECT_EQ(probe->Text(), "local");
  EXPECT_EQ(probe->Count(), 7);
  EXPECT_EQ(vm->Get("Count"), core::Value(7));
}

TEST(BindingTest, ContextIsInheritedUnlessSetLocally) {
  auto outer = FakeViewModel::Make({{"Text", "outer"}});
  auto inner = FakeViewModel::Make({{"Text", "inner"}});
  auto root = std::make_shared<Probe>();
  auto child = std::make_shared<Probe>();
  auto own = std::make_shared<Probe>();
  // The bindings are made before any context exists, and one child gets a context of its own
  // before it joins the tree. Neither order may matter to the result.
  child->SetBinding(Probe::TextProperty, Binding{"Text"});
  own->SetBinding(Probe::TextProperty, Binding{"Text"});
  own->SetBindingContext(inner);
  root->Add(child);
  root->Add(own);

  // Subscribed after the child was added, so the count covers just the context change that comes
  // down from the root.
  int contextChanges = 0;
  auto connection = child->BindingContextChanged().Subscribe(
      [&](const BindingContextChangedArgs&) { ++contextChanges; });
  root->SetBindingContext(outer);
  EXPECT_EQ(child->Text(), "outer");
  EXPECT_EQ(own->Text(), "inner");
  EXPECT_EQ(contextChanges, 1);

  // A removed child loses the context it inherited, and its bound text falls back to the default.
  root->Remove(child);
  EXPECT_TRUE(child->BindingContext().IsAbsent());
  EXPECT_EQ(child->Text(), "");
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST(BindingTest, SourcesByElementNameAndExplicitObject) {
  auto vm = FakeViewModel::Make({{"Field1Kind", "Temperature"}});
  auto page = std::make_shared<Probe>();
  // The scope has to exist before a name can be registered in it.
  page->CreateNameScope();
  page->RegisterName("ThisPage");
  page->SetBindingContext(vm);
  page->SetValue(Probe::TextProperty, "page text");

  auto byName = std::make_shared<Probe>();
  // The arguments are path, mode, converter, converter parameter, string format and source. The
  // null and empty ones mean that no conversion or format applies.
  byName->SetBinding(
      Probe::TextProperty,
      Binding{
          "Text", BindingMode::OneWay, nullptr, {}, {}, BindingSource::ElementName("ThisPage")});
  EXPECT_EQ(byName->Text(), "");  // not in the page yet
  // Joining the tree makes the name reachable, so the binding made earlier finds its source now.
  page->Add(byName);
  EXPECT_EQ(byName->Text(), "page text");
  page->SetValue(Probe::TextProperty, "renamed");
  EXPECT_EQ(byName->Text(), "renamed");

  auto explicitSource = std::make_shared<Probe>();
  // The path goes through the page's own BindingContext property. The element itself needs neither
  // a parent nor a context, and when the page's context is replaced the text changes from
  // "Temperature" to "Humidity".
  explicitSource->SetBinding(Probe::TextProperty, Binding{"BindingContext.Field1Kind",
                                                          BindingMode::OneWay,
                                                          nullptr,
                                                          {},
                                                          {},
                                                          BindingSource::Object(page)});
  EXPECT_EQ(explicitSource->Text(), "Temperature");
  page->SetBindingContext(FakeViewModel::Make({{"Field1Kind", "Humidity"}}));
  EXPECT_EQ(explicitSource->Text(), "Humidity");
}

TEST(BindingTest, ElementCanBeItsOwnContextAndStillBeFreed) {
  auto page = std::make_shared<Probe>();
  page->SetValue(Probe::CountProperty, 4);
  // The page becomes its own context. If that were held as an owning reference, the page would
  // keep itself alive and the last check would fail.
  page->SetBindingContext(page);
  auto child = std::make_shared<Probe>();
  child->SetBinding(Probe::TextProperty, Binding{"Count"});
  page->Add(child);
  // The child inherits the page as context, and the number 4 is converted to text for its
  // property.
  EXPECT_EQ(child->Text(), "4");
  page->SetValue(Probe::CountProperty, 5);
  EXPECT_EQ(child->Text(), "5");

  // The test holds the sole outside reference to the page, while the child, bound to it, is still
  // alive. Expiry after the reset shows that neither the child nor the page's own context owns the
  // page.
  std::weak_ptr<Probe> weak = page;
  page.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace platform::ui
