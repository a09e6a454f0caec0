/*
 * Ties an element to a native view that is made on the first SetElement and reused for later
 * elements.
 */
#include "platform/ui/Renderer.h"

namespace platform::ui {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::SetElement(VisualElement* element) {
  // Made here because a virtual call in the constructor would not reach a derived
  // CreateNativeView.
  if (!view_) {
    view_ = CreateNativeView();
    view_->SetLayoutSubviews([this] { LayoutSubviews(); });
  }
  VisualElement* old = std::exchange(element_, element);
  OnElementChanged(ElementChangedArgs{old, element});
}

void Renderer::Update() {
  if (element_ != nullptr) view_->SetBounds(element_->Bounds());
}

std::shared_ptr<NativeView> Renderer::CreateNativeView() { return std::make_shared<NativeView>(); }

void Renderer::OnElementChanged(const ElementChangedArgs&) {}

void Renderer::LayoutSubviews() {}

}  // namespace platform::ui
