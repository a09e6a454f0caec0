/*
 * Fills the test application's resources with button styles, one for each style key, so that views
 * which look up their key styles can be built without the app's shell. The styles differ in
 * background only.
 */
#include "tests/pages/support/TestApplication.h"

#include <memory>
#include <string>
#include <string_view>

#include "pages/views/StyleKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Style.h"

namespace velkaro::test {

namespace ui = platform::ui;

namespace {

void AddButtonStyle(ui::ResourceDictionary& resources, std::string_view key,
                    platform::core::Color background) {
  auto style = std::make_shared<ui::Style>(ui::Style::For<ui::Button>());
  style->Add(ui::VisualElement::BackgroundColorProperty, platform::core::Value(background));
  style->Add(ui::Button::TextColorProperty, platform::core::Value(TestApplication::KeyText));
  // Square corners keep the background colour up to the edge; ButtonGridViewTest samples pixels 3
  // units in from a key's corner.
  style->Add(ui::Button::CornerRadiusProperty, platform::core::Value(0));
  resources.Add(std::string(key), std::shared_ptr<const ui::Style>(style));
}

}  // namespace

TestApplication::TestApplication() {
  AddButtonStyle(Resources(), StyleKeys::ConfirmButton, KeyBackground);
  AddButtonStyle(Resources(), StyleKeys::CancelButton, KeyBackground);
  AddButtonStyle(Resources(), StyleKeys::KeyButton, KeyBackground);
  AddButtonStyle(Resources(), StyleKeys::SideKeyButton, SideKeyBackground);
}

}  // namespace velkaro::test
