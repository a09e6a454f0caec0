#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/FormattedText.h"
#include "platform/ui/TextRun.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Text, plain or made of spans (the spans win when there are any), measured the way it is
// drawn. A maximum line count below 1 means no limit.
class Label : public View {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty FormattedTextProperty;
  static const BindableProperty FontSizeProperty;
  static const BindableProperty FontAttributesProperty;
  static const BindableProperty TextColorProperty;
  static const BindableProperty HorizontalTextAlignmentProperty;
  static const BindableProperty VerticalTextAlignmentProperty;
  static const BindableProperty LineBreakModeProperty;
  static const BindableProperty MaxLinesProperty;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  FormattedText GetFormattedText() const { return GetValue<FormattedText>(FormattedTextProperty); }
  void SetFormattedText(const FormattedText& value) { SetValue(FormattedTextProperty, value); }
  double FontSize() const { return GetValue<double>(FontSizeProperty); }
  void SetFontSize(double value) { SetValue(FontSizeProperty, value); }
  void SetFontSize(NamedSize size) { SetValue(FontSizeProperty, NamedFontSize(size)); }
  FontAttributes GetFontAttributes() const {
    return GetValue<FontAttributes>(FontAttributesProperty);
  }
  void SetFontAttributes(FontAttributes value) { SetValue(FontAttributesProperty, value); }
  core::Color TextColor() const { return GetValue<core::Color>(TextColorProperty); }
  void SetTextColor(core::Color value) { SetValue(TextColorProperty, value); }
  TextAlignment HorizontalTextAlignment() const {
    return GetValue<TextAlignment>(HorizontalTextAlignmentProperty);
  }
  void SetHorizontalTextAlignment(TextAlignment value) {
    SetValue(HorizontalTextAlignmentProperty, value);
  }
  TextAlignment VerticalTextAlignment() const {
    return GetValue<TextAlignment>(VerticalTextAlignmentProperty);
  }
  void SetVerticalTextAlignment(TextAlignment value) {
    SetValue(VerticalTextAlignmentProperty, value);
  }
  LineBreakMode GetLineBreakMode() const { return GetValue<LineBreakMode>(LineBreakModeProperty); }
  void SetLineBreakMode(LineBreakMode value) { SetValue(LineBreakModeProperty, value); }
  int MaxLines() const { return GetValue<int>(MaxLinesProperty); }
  void SetMaxLines(int value) { SetValue(MaxLinesProperty, value); }

  // The text as read: the spans joined, or the plain text.
  std::string PlainText() const;
  // The text as laid out: one run per span, or one run of the plain text.
  std::vector<TextRun> Runs() const;

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  // Layouts measure a label several times per pass with the same width.
  struct Measured {
    double WidthConstraint;
    Size Result;
  };
  std::optional<Measured> measured_;
};

}  // namespace platform::ui
