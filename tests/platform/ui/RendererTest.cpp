/*
 * Checks how elements get their native side: which renderer the registry picks, how layout and
 * touches pass between element, renderer and native view, and how appearance defaults reach native
 * controls. It also covers button text measuring, platform-dependent values, values looked up by
 * name and taps that run a command. The registry, the appearance defaults and the runtime platform
 * are shared by the whole process, so the fixture resets them around its tests. A renderer is made
 * on request for an element and stays with it, so a test can fetch it and then watch it react.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/Device.h"
#include "platform/ui/Entry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedValues.h"
#include "platform/ui/NativeGestureRecognizer.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/PlotViewRenderer.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Toolkit.h"
#include "tests/platform/ui/FakeCommand.h"
#include "tests/platform/ui/FakeViewModel.h"

namespace platform::ui {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RendererRegistry::Reset();
    Appearance::Reset();
    Toolkit::ResetCalls();
  }
  // The platform is put back to iOS because one of the tests switches it to Android.
  void TearDown() override {
    RendererRegistry::Reset();
    Appearance::Reset();
    Device::SetRuntimePlatform(Device::kIOS);
  }
};

// Controls an app derives only to give them renderers of their own.
class KeypadEntry final : public Entry {};
class NumberSearchBar final : public SearchBar {};
class AppButton final : public Button {};

// An app renderer in the shape the app's keypad entry needs: no system keyboard on focus.
class KeypadEntryRenderer final : public EntryRenderer {
 protected:
  // The base runs first, so this setting goes on top of its set-up. The empty input view stands in
  // for the system keyboard, which is why ShowsSystemKeyboard is expected to be false.
  void OnElementChanged(const ElementChangedArgs& args) override {
    EntryRenderer::OnElementChanged(args);
    TextField().SetInputView(std::make_shared<NativeView>());
  }
};

class NumericSearchBarRenderer final : public SearchBarRenderer {
 protected:
  // Follows the same order: base set-up first, then the keyboard type, so the base cannot
  // overwrite it.
  void OnElementChanged(const ElementChangedArgs& args) override {
    SearchBarRenderer::OnElementChanged(args);
    SearchBar().SetKeyboardType(kKeyboardTypeNumberPad);
  }
};

TEST_F(RendererTest, RegistrationsPickTheMostSpecificRenderer) {
  Toolkit::Init();
  Toolkit::InitImageLoading(true);
  Toolkit::InitCharts();
  // The toolkit logs its calls in order, with the argument written into the text.
  EXPECT_EQ(Toolkit::Calls(),
            (std::vector<std::string>{"Init", "InitImageLoading(true)", "InitCharts"}));
  RendererRegistry::Register<KeypadEntry, KeypadEntryRenderer>(
      "Velkaro_CustomRenderers_SoftkeyboardDisabledEntryRenderer");
  RendererRegistry::Register<NumberSearchBar, NumericSearchBarRenderer>("NumericSearchBarRenderer");

  auto plain = std::make_shared<Entry>();
  auto keypad = std::make_shared<KeypadEntry>();
  auto numeric = std::make_shared<NumberSearchBar>();
  auto button = std::make_shared<AppButton>();
  auto label = std::make_shared<Label>();
  auto plot = std::make_shared<PlotView>();
  EXPECT_NE(dynamic_cast<PlotViewRenderer*>(&RendererRegistry::RendererFor(*plot)), nullptr);
  auto& plainRenderer = dynamic_cast<EntryRenderer&>(RendererRegistry::RendererFor(*plain));
  auto& keypadRenderer = dynamic_cast<EntryRenderer&>(RendererRegistry::RendererFor(*keypad));
  EXPECT_TRUE(plainRenderer.TextField().ShowsSystemKeyboard());
  EXPECT_FALSE(keypadRenderer.TextField().ShowsSystemKeyboard());
  // Compares addresses, so a second lookup has to return the same object and not just an equal
  // one.
  EXPECT_EQ(&RendererRegistry::RendererFor(*keypad), &keypadRenderer);  // kept with the element
  EXPECT_EQ(dynamic_cast<SearchBarRenderer&>(RendererRegistry::RendererFor(*numeric))
                .SearchBar()
                .KeyboardType(),
            4);
  // AppButton has no registration of its own here, so the lookup has to fall back to the renderer
  // of its base, Button.
  EXPECT_NE(dynamic_cast<ButtonRenderer*>(&RendererRegistry::RendererFor(*button)), nullptr);
  // On a polymorphic reference typeid gives the type of the actual object, so this fails for a
  // class derived from Renderer, which a dynamic_cast would let through.
  EXPECT_EQ(typeid(RendererRegistry::RendererFor(*label)), typeid(Renderer));  // the generic one
  // The name given at registration is kept with the element type and can be read back.
  EXPECT_EQ(RendererRegistry::RuntimeName(typeid(KeypadEntry)),
            "Velkaro_CustomRenderers_SoftkeyboardDisabledEntryRenderer");
}

TEST_F(RendererTest, NativeViewFollowsTheLayoutAndCallsLayoutSubviewsOnResize) {
  // Overrides the layout hook only to count it and does not call the base.
  struct CountingRenderer final : Renderer {
    int layouts = 0;
    void LayoutSubviews() override { ++layouts; }
  };
  RendererRegistry::Register<Label, CountingRenderer>("CountingRenderer");
  auto label = std::make_shared<Label>();
  // Fetched before the first Arrange so that each layout is counted.
  auto& renderer = dynamic_cast<CountingRenderer&>(RendererRegistry::RendererFor(*label));
  label->Arrange(Rect{0, 0, 100, 20});
  label->Arrange(Rect{10, 0, 100, 20});  // moved, not resized
  label->Arrange(Rect{10, 0, 120, 20});
  // The first Arrange sets the size and the third widens it from 100 to 120. The second changes
  // only the position, yet the bounds below show that the native view follows moves too.
  EXPECT_EQ(renderer.layouts, 2);
  EXPECT_EQ(renderer.View().Bounds(), (Rect{10, 0, 120, 20}));
}

// The touch recognizer and renderer of a rounded content view, in the shape the app builds them.
class TouchRecognizer final : public NativeGestureRecognizer {
 public:
  using NativeGestureRecognizer::NativeGestureRecognizer;
  // In each of the three overrides the base sees the points before the state changes; the inside
  // test in TouchesMoved comes after the base has been given the new points.
  void TouchesBegan(const std::vector<Point>& points) override {
    NativeGestureRecognizer::TouchesBegan(points);
    SetState(GestureState::Began);
  }
  void TouchesMoved(const std::vector<Point>& points) override {
    NativeGestureRecognizer::TouchesMoved(points);
    // Leaving the view cancels the gesture at once, without waiting for the finger to lift.
    if (!IsInsideView()) SetState(GestureState::Cancelled);
  }
  void TouchesEnded(const std::vector<Point>& points) override {
    NativeGestureRecognizer::TouchesEnded(points);
    SetState(GestureState::Ended);
  }
};

class TouchReportingRenderer final : public RoundedCornerViewRenderer {
 public:
  // Codes in the order they were reported: 1 for began, 0 for ended, 3 for cancelled.
  std::vector<int> reported;
  std::shared_ptr<TouchRecognizer> recognizer;

 protected:
  void OnElementChanged(const ElementChangedArgs& args) override {
    RoundedCornerViewRenderer::OnElementChanged(args);
    // Set-up happens only when there was no element before. On a change from one element to
    // another it returns early, so the view does not get a second recognizer.
    if (args.OldElement != nullptr) return;
    recognizer = std::make_shared<TouchRecognizer>(View());
    // The callback holds a bare pointer to this renderer, so the recognizer must not report once
    // the renderer is gone.
    recognizer->SetTarget([this](NativeGestureRecognizer& source) {
      switch (source.State()) {
        case GestureState::Began:
          reported.push_back(1);
          break;
        case GestureState::Ended:
          reported.push_back(0);
          break;
        case GestureState::Cancelled:
          reported.push_back(3);
          break;
        default:
          break;
      }
    });
    View().AddGestureRecognizer(recognizer);
    View().SetUserInteractionEnabled(true);
    View().SetClipsToBounds(true);
  }
};

TEST_F(RendererTest, TouchStatesFromTheNativeRecognizer) {
  RendererRegistry::Register<RoundedCornerView, TouchReportingRenderer>("TouchReportingRenderer");
  struct Case {
    Point Move;
    std::vector<int> Expected;
  };
  // The view is 100 by 40. The point (50, 20) lies inside, so the touch begins and ends: {1, 0}.
  // The point (150, 20) is past the right edge, so it begins and is cancelled: {1, 3}. Each row
  // makes a new view, whose renderer starts with an empty report list.
  for (const Case& c : {Case{{50, 20}, {1, 0}}, Case{{150, 20}, {1, 3}}}) {
    auto view = std::make_shared<RoundedCornerView>();
    view->SetCornerRadius(5);
    view->Arrange(Rect{0, 0, 100, 40});
    auto& renderer = dynamic_cast<TouchReportingRenderer&>(RendererRegistry::RendererFor(*view));
    renderer.Update();
    EXPECT_DOUBLE_EQ(renderer.View().CornerRadius(), 5.0);
    EXPECT_TRUE(renderer.View().ClipsToBounds());
    renderer.recognizer->TouchesBegan({{10, 10}});
    renderer.recognizer->TouchesMoved({c.Move});
    renderer.recognizer->TouchesEnded({c.Move});
    // Dragged outside, the touch is cancelled, and its end reports nothing more.
    EXPECT_EQ(renderer.reported, c.Expected);
  }
}

TEST_F(RendererTest, AppearanceDefaultsReachViewsMadeAfterwards) {
  const core::Color primary = core::Color::FromRgb(0, 90, 160);
  const core::Color secondary = core::Color::FromRgb(255, 200, 0);
  Toolkit::Init();
  auto before = std::make_shared<NavigationPage>(std::make_shared<ContentPage>());
  // This bar is made before the defaults are set, and further down it is expected to be without
  // them still.
  auto& early = dynamic_cast<NavigationPageRenderer&>(RendererRegistry::RendererFor(*before));
  Appearance::For("NavigationBar").SetColor("BarTintColor", primary);
  Appearance::For("NavigationBar").SetColor("TintColor", secondary);
  Appearance::For("NavigationBar").SetColor("TitleTextColor", core::Color::Named("White"));
  // State colours are kept per state number; only state 0 gets one.
  Appearance::For("SegmentedControl").SetColorForState("TitleColor", 0, primary);

  auto after = std::make_shared<NavigationPage>(std::make_shared<ContentPage>());
  auto& bar = dynamic_cast<NavigationPageRenderer&>(RendererRegistry::RendererFor(*after)).Bar();
  // None of these were set on the bar itself; they come from the defaults for its class name.
  EXPECT_EQ(bar.GetColor("BarTintColor"), primary);
  EXPECT_EQ(bar.GetColor("TintColor"), secondary);
  EXPECT_EQ(bar.GetColor("TitleTextColor"), core::Color::Named("White"));
  EXPECT_FALSE(early.Bar().GetColor("BarTintColor").has_value());
  bar.SetColor("TintColor", primary);  // an instance value wins
  EXPECT_EQ(bar.GetColor("TintColor"), primary);
  NativeView control("SegmentedControl");
  EXPECT_EQ(control.GetColorForState("TitleColor", 0), primary);
  // A state without a colour gives nothing; it does not borrow the colour of state 0.
  EXPECT_FALSE(control.GetColorForState("TitleColor", 1).has_value());
}

TEST_F(RendererTest, ButtonTextOperationsAndFonts) {
  const Font fallback{"DejaVu Serif", 17, false};
  // A font with nothing set gives the fallback as a whole. As soon as a size is set, the font is
  // used as it is: the family stays empty and is not filled in from the fallback.
  EXPECT_EQ(ButtonRenderer::ToPlatformFont(Font{}, fallback), fallback);
  EXPECT_EQ(ButtonRenderer::ToPlatformFont(Font{"", 20, true}, fallback), (Font{"", 20, true}));
  const Size line = ButtonRenderer::TextSize("Confirm", Font{});
  // The width limit is that of "Confirm" alone, so the longer text has to wrap and becomes taller
  // than one line.
  const Rect wrapped = ButtonRenderer::TextBoundingRect("Confirm the entry", Font{}, line.Width);
  EXPECT_GT(wrapped.Height, line.Height);
}

TEST_F(RendererTest, PlatformAndNamedValues) {
  EXPECT_EQ(Device::RuntimePlatform(), "iOS");
  // The first argument is the iOS value and the second the Android value, so the same call gives
  // 16.0 once the platform is switched.
  EXPECT_EQ(Device::OnPlatform(Thickness(0, 20, 0, 0), Thickness()), Thickness(0, 20, 0, 0));
  Device::SetRuntimePlatform(Device::kAndroid);
  EXPECT_EQ(Device::OnPlatform(14.0, 16.0), 16.0);

  // Names match whatever the case of their first letter, as "red" does for "Red" below.
  EXPECT_EQ(LayoutOptionsNamed("centerAndExpand"), LayoutOptions::CenterAndExpand());
  EXPECT_EQ(TextAlignmentNamed("End"), TextAlignment::End);
  EXPECT_EQ(FontSizeNamed("Medium"), 16.0);
  // An unknown name gives an empty optional, so a caller can tell it from a real value.
  EXPECT_EQ(FontSizeNamed("Huge"), std::nullopt);
  EXPECT_EQ(ColorNamed("red"), core::Color::Named("Red"));
  EXPECT_FALSE(ColorNamed("nocolour").has_value());
  EXPECT_FALSE(LayoutOptionsNamed("Middle").has_value());
}

TEST(TapGestureTest, TapRunsTheBoundCommandWithItsParameter) {
  auto command = std::make_shared<testing::FakeCommand>();
  // The command is boxed as a pointer to the interface, not to the fake class.
  auto vm = std::make_shared<testing::FakeViewModel>(
      std::initializer_list<std::pair<const std::string, core::Value>>{
          {"OpenLinkCommand", std::static_pointer_cast<rx::ICommand>(command)}});
  RegisterNamedType<testing::FakeViewModel>();
  auto label = std::make_shared<Label>();
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->SetBinding(TapGestureRecognizer::CommandProperty, Binding{"OpenLinkCommand"});
  tap->SetCommandParameter("https://example.invalid");
  label->AddGestureRecognizer(tap);
  // The context is set on the label while the binding sits on the recognizer, so the command is
  // found only if the label hands its context on. Setting it last also shows that a binding may
  // come before its context.
  label->SetBindingContext(vm);
  int tapped = 0;
  // Adds 1 only when the event names this label as its target.
  tap->Tapped().Add([&](const TappedArgs& args) { tapped += args.Target == label.get(); });
  EXPECT_TRUE(label->SendTap());
  command->SetEnabled(false);
  EXPECT_TRUE(label->SendTap());
  // A disabled command stops the execution but not the tap: both taps return true and raise the
  // event, while the command ran once.
  EXPECT_EQ(tapped, 2);
  EXPECT_EQ(command->executions, (std::vector<core::Value>{"https://example.invalid"}));
  // A label without a recognizer does not handle the tap.
  EXPECT_FALSE(std::make_shared<Label>()->SendTap());
}

}  // namespace
}  // namespace platform::ui
