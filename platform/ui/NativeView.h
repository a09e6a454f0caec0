#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class NativeGestureRecognizer;

// The platform's view that a renderer makes for an element and changes: bounds, the layer's
// corner radius, clipping, user interaction, gesture recognizers, subviews and colour
// properties. Colours not set on the view come from its class's appearance proxy as it was
// when the view was made.
class NativeView {
 public:
  explicit NativeView(std::string nativeClass = "View");
  NativeView(const NativeView&) = delete;
  NativeView& operator=(const NativeView&) = delete;
  virtual ~NativeView();

  const std::string& NativeClass() const { return nativeClass_; }

  const Rect& Bounds() const { return bounds_; }
  // Calls the layout-subviews callback when the size changes.
  void SetBounds(const Rect& bounds);
  void SetLayoutSubviews(std::function<void()> callback) { layoutSubviews_ = std::move(callback); }

  double CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(double radius) { cornerRadius_ = radius; }
  bool ClipsToBounds() const { return clipsToBounds_; }
  void SetClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  bool IsUserInteractionEnabled() const { return userInteraction_; }
  void SetUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }

  std::optional<core::Color> GetColor(const std::string& property) const;
  void SetColor(const std::string& property, core::Color color);
  std::optional<core::Color> GetColorForState(const std::string& property, int state) const;
  void SetColorForState(const std::string& property, int state, core::Color color);

  const std::vector<std::shared_ptr<NativeGestureRecognizer>>& GestureRecognizers() const {
    return recognizers_;
  }
  void AddGestureRecognizer(std::shared_ptr<NativeGestureRecognizer> recognizer);

  const std::vector<std::shared_ptr<NativeView>>& Subviews() const { return subviews_; }
  void AddSubview(std::shared_ptr<NativeView> view);

 private:
  std::string nativeClass_;
  Rect bounds_;
  std::function<void()> layoutSubviews_;
  double cornerRadius_ = 0;
  bool clipsToBounds_ = false;
  bool userInteraction_ = true;
  std::map<std::string, core::Color> colors_;
  std::vector<std::shared_ptr<NativeGestureRecognizer>> recognizers_;
  std::vector<std::shared_ptr<NativeView>> subviews_;
};

// A text field; an input view replaces the soft keyboard when it takes the focus, and an empty
// one means no keyboard at all.
class NativeTextField : public NativeView {
 public:
  NativeTextField() : NativeView("TextField") {}
  const std::shared_ptr<NativeView>& InputView() const { return inputView_; }
  void SetInputView(std::shared_ptr<NativeView> view) { inputView_ = std::move(view); }
  // Whether focusing the field shows the system keyboard.
  bool ShowsSystemKeyboard() const { return inputView_ == nullptr; }

 private:
  std::shared_ptr<NativeView> inputView_;
};

// Keyboard types as the platform numbers them; 4 is the number pad.
inline constexpr int kKeyboardTypeDefault = 0;
inline constexpr int kKeyboardTypeNumberPad = 4;

class NativeSearchBar : public NativeView {
 public:
  NativeSearchBar() : NativeView("SearchBar") {}
  int KeyboardType() const { return keyboardType_; }
  void SetKeyboardType(int type) { keyboardType_ = type; }

 private:
  int keyboardType_ = kKeyboardTypeDefault;
};

}  // namespace platform::ui
