// velkaro-empty-app: the smallest app the device can launch, one page with one named label, as
// the baseline that the app's launch is measured against.

#include <memory>

#include "platform/ios/app/ApplicationDelegate.h"
#include "platform/ios/app/DeviceRunner.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"

namespace {

class EmptyAppDelegate final : public platform::ios::ApplicationDelegate {
 public:
  bool DidFinishLaunching(platform::ios::Application& application,
                          const platform::ios::LaunchOptions& options) override {
    auto label = std::make_shared<platform::ui::Label>();
    label->SetText("Empty");
    auto page = std::make_shared<platform::ui::ContentPage>();
    page->SetContent(label);
    label->RegisterName("EmptyLabel");
    auto app = std::make_shared<platform::ui::Application>();
    app->SetMainPage(page);
    LoadApplication(app);
    return ApplicationDelegate::DidFinishLaunching(application, options);
  }
};

}  // namespace

int main(int argc, char** argv) {
  return platform::ios::RunSimulatedDevice(argc, argv,
                                           [] { return std::make_shared<EmptyAppDelegate>(); });
}
