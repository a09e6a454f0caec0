/*
 * Checks the app's own controls at the points where they add to the toolkit: a bindable corner
 * radius, an event for touch states, and the choice of a renderer by control type. The controls
 * are used directly, and the renderer test asks the registry what would draw them. That registry
 * is shared state, so the test empties it at both ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ui/Binding.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/Toolkit.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "util/ContentViewRoundedCorners.h"
#include "util/CustomButton.h"
#include "util/CustomLabel.h"
#include "util/NumericSearchBar.h"
#include "util/SoftkeyboardDisabledEntry.h"

namespace velkaro {
namespace {

using platform::ui::RendererRegistry;

TEST(ContentViewRoundedCornersTest, TheCornerRadiusIsABindablePropertyOfZeroByDefault) {
  auto view = std::make_shared<ContentViewRoundedCorners>();
  EXPECT_EQ(view->CornerRadius(), 0.0f);
  EXPECT_EQ(ContentViewRoundedCorners::CornerRadiusProperty.DefaultBindingMode(),
            platform::ui::BindingMode::OneWay);
  view->SetCornerRadius(7.5f);
  EXPECT_EQ(view->CornerRadius(), 7.5f);
  // The view model holds doubles while the property is a float, so the binding has to convert. It
  // also has to follow a later change of the source, from 12 to 4.
  auto vm = platform::ui::testing::FakeViewModel::Make({{"Radius", 12.0}});
  view->SetBindingContext(vm);
  view->SetBinding(ContentViewRoundedCorners::CornerRadiusProperty,
                   platform::ui::Binding{"Radius"});
  EXPECT_EQ(view->CornerRadius(), 12.0f);
  vm->Set("Radius", 4.0);
  EXPECT_EQ(view->CornerRadius(), 4.0f);
}

TEST(ContentViewRoundedCornersTest, TouchStatesReachEveryHandlerOnceInTheOrderAdded) {
  ContentViewRoundedCorners view;
  view.RaiseTouchStateChanged(TouchStateEventArgs(1));  // no handler: nothing happens

  std::vector<std::pair<int, int>> calls;
  const auto first = view.TouchStateChanged().Add([&](const TouchStateChangedArgs& args) {
    EXPECT_EQ(args.Sender, &view);
    calls.emplace_back(1, args.Touch.State());
  });
  view.TouchStateChanged().Add(
      [&](const TouchStateChangedArgs& args) { calls.emplace_back(2, args.Touch.State()); });
  // Removing an unknown token does nothing: both handlers still run on the next raise.
  view.TouchStateChanged().Remove(platform::core::HandlerToken{first.Id + 100});
  view.RaiseTouchStateChanged(TouchStateEventArgs(1));
  view.TouchStateChanged().Remove(first);
  TouchStateEventArgs ended(3);
  // The state is changed after construction, from 3 to 0, and the handler must see the 0.
  ended.SetState(0);
  view.RaiseTouchStateChanged(ended);
  // The pairs are handler and state. The first handler is gone by the second raise, so only the
  // other one sees the 0.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 0}}));
}

TEST(ContentViewRoundedCornersTest, HandlersComeAndGoFromManyThreadsWithoutLoss) {
  ContentViewRoundedCorners view;
  std::atomic<int> runs = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const auto gone = view.TouchStateChanged().Add([](const TouchStateChangedArgs&) {});
        // Each round leaves one handler behind and takes one away, so 4 threads of 200 rounds
        // leave 800.
        view.TouchStateChanged().Add([&](const TouchStateChangedArgs&) { ++runs; });
        view.TouchStateChanged().Remove(gone);
      }
    });
  }
  // Raises while the threads are still adding and removing. How many handlers run here depends on
  // timing, so the count is set back to 0 after the join and a single raise is measured.
  for (int i = 0; i < 100; ++i) view.RaiseTouchStateChanged(TouchStateEventArgs(1));
  for (auto& thread : threads) thread.join();
  runs = 0;
  view.RaiseTouchStateChanged(TouchStateEventArgs(0));
  EXPECT_EQ(runs, 800);
}

// Renderers keep the system keyboard of the entry they draw; the app's renderer drops it.
class KeypadEntryRenderer final : public platform::ui::EntryRenderer {
 protected:
  void OnElementChanged(const platform::ui::ElementChangedArgs& args) override {
    EntryRenderer::OnElementChanged(args);
    // An input view takes the place of the system keyboard, and an empty one leaves no keys on
    // screen. It is set after the base class has handled the new element.
    TextField().SetInputView(std::make_shared<platform::ui::NativeView>());
  }
};

TEST(CustomViewsTest, EachAppControlTakesARendererOfItsOwnAndIsDrawnAsItsBaseOtherwise) {
  RendererRegistry::Reset();
  platform::ui::Toolkit::Init();
  RendererRegistry::Register<SoftkeyboardDisabledEntry, KeypadEntryRenderer>("KeypadEntryRenderer");
  auto keypad = std::make_shared<SoftkeyboardDisabledEntry>();
  auto plain = std::make_shared<platform::ui::Entry>();
  // The cast to a reference throws if the renderer has another type, which also fails the test.
  // The plain entry below shows that the registration doesn't reach the base type.
  EXPECT_FALSE(dynamic_cast<platform::ui::EntryRenderer&>(RendererRegistry::RendererFor(*keypad))
                   .TextField()
                   .ShowsSystemKeyboard());
  EXPECT_TRUE(dynamic_cast<platform::ui::EntryRenderer&>(RendererRegistry::RendererFor(*plain))
                  .TextField()
                  .ShowsSystemKeyboard());
  auto button = std::make_shared<CustomButton>();
  auto search = std::make_shared<NumericSearchBar>();
  auto label = std::make_shared<CustomLabel>();
  // No renderer was registered here for these two controls, so the one of the base control has to
  // be found. The pointer cast gives null for another type.
  EXPECT_NE(dynamic_cast<platform::ui::ButtonRenderer*>(&RendererRegistry::RendererFor(*button)),
            nullptr);
  EXPECT_NE(dynamic_cast<platform::ui::SearchBarRenderer*>(&RendererRegistry::RendererFor(*search)),
            nullptr);
  EXPECT_EQ(search->Keyboard(), platform::ui::Keyboard::Default) << "the renderer chooses it";
  label->SetText("Reading");
  EXPECT_EQ(label->PlainText(), "Reading");
  RendererRegistry::Reset();
  platform::ui::Toolkit::ResetCalls();
}

}  // namespace
}  // namespace velkaro
