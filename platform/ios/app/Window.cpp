/*
 * Keeps the shown application laid out at the screen's size and its visible elements supplied with
 * renderers. Show, a size change and Screenshot all go through Refresh, which lays out, attaches
 * renderers, then runs the loop until idle.
 */
#include "platform/ios/app/Window.h"

#include "platform/async/MainThread.h"
#include "platform/core/Error.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Page.h"
#include "platform/ui/RendererRegistry.h"

namespace platform::ios {
namespace {

void AttachRenderers(ui::Element& element) {
  if (auto* visual = dynamic_cast<ui::VisualElement*>(&element)) {
    // Returning here skips the whole subtree, so children of an invisible element get no renderer
    // either.
    if (!visual->IsVisible()) return;
    // Called for its effect on the registry; the result is not needed.
    ui::RendererRegistry::RendererFor(*visual);
  }
  for (const auto& child : element.LogicalChildren()) {
    // Child pages get theirs when they are shown.
    if (dynamic_cast<ui::Page*>(child.get()) == nullptr) AttachRenderers(*child);
  }
}

}  // namespace

void Window::SetScreenSize(ui::Size size) {
  size_ = size;
  // Before Show the size is only stored; afterwards this needs the main thread, as Refresh asserts
  // it.
  if (application_) Refresh();
}

void Window::Show(std::shared_ptr<ui::Application> application) {
  async::AssertMainThread("Window::Show");
  if (!application) throw core::ArgumentMissingError("application");
  application_ = std::move(application);
  Refresh();
}

void Window::Refresh() {
  async::AssertMainThread("Window::Refresh");
  harness_.LayOut(size_.Width, size_.Height);
  if (ui::Application* current = ui::Application::Current()) {
    for (const auto& page : current->ShownPages()) AttachRenderers(*page);
  }
  // New renderers follow the next layout pass, the first that tells them their size.
  harness_.RunUntilIdle();
}

void Window::Screenshot(const std::filesystem::path& path) {
  Refresh();
  render::ScreenRenderer().RenderToPng(size_, path.string());
}

}  // namespace platform::ios
