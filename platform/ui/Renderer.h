#pragma once

#include <memory>

#include "platform/ui/NativeView.h"
#include "platform/ui/VisualElement.h"

namespace platform::ui {

struct ElementChangedArgs {
  // Null the first time a renderer gets an element.
  VisualElement* OldElement;
  VisualElement* NewElement;
};

// Draws one element through a native view. A renderer lives as long as its element; it learns
// of each new element through the element-changed handling and follows the element's layout in
// the native view's bounds. Derive from the renderer of the element kind and call the base
// handling first.
class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer();

  VisualElement* Element() const { return element_; }
  NativeView& View() const { return *view_; }
  // Hands the renderer an element, raising the element-changed handling.
  void SetElement(VisualElement* element);
  // Follows the element's laid-out bounds.
  void Update();

 protected:
  // The native view of the element kind; called once, on the first element.
  virtual std::shared_ptr<NativeView> CreateNativeView();
  virtual void OnElementChanged(const ElementChangedArgs& args);
  // After the native view's size changed.
  virtual void LayoutSubviews();

 private:
  VisualElement* element_ = nullptr;
  std::shared_ptr<NativeView> view_;
};

}  // namespace platform::ui
