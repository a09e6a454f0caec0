/*
 * Supplies the text of a label as styled runs and measures them. Spans and plain text both go
 * through Runs, so measuring has a single path. The last result is kept with the width it was made
 * for and dropped whenever a property that affects the size changes.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

const BindableProperty Label::TextProperty = BindableProperty::Create<std::string, Label>("Text");
const BindableProperty Label::FormattedTextProperty =
    BindableProperty::Create<FormattedText, Label>("FormattedText");
const BindableProperty Label::FontSizeProperty =
    BindableProperty::Create<double, Label>("FontSize", NamedFontSize(NamedSize::Default));
const BindableProperty Label::FontAttributesProperty =
    BindableProperty::Create<FontAttributes, Label>("FontAttributes", FontAttributes::None);
const BindableProperty Label::TextColorProperty =
    BindableProperty::Create<core::Color, Label>("TextColor", core::Color::Default());
const BindableProperty Label::HorizontalTextAlignmentProperty =
    BindableProperty::Create<TextAlignment, Label>("HorizontalTextAlignment", TextAlignment::Start);
const BindableProperty Label::VerticalTextAlignmentProperty =
    BindableProperty::Create<TextAlignment, Label>("VerticalTextAlignment", TextAlignment::Start);
const BindableProperty Label::LineBreakModeProperty =
    BindableProperty::Create<LineBreakMode, Label>("LineBreakMode", LineBreakMode::WordWrap);
const BindableProperty Label::MaxLinesProperty =
    BindableProperty::Create<int, Label>("MaxLines", -1);

std::string Label::PlainText() const {
  const FormattedText formatted = GetFormattedText();
  return formatted.Spans.empty() ? Text() : formatted.ToString();
}

std::vector<TextRun> Label::Runs() const {
  const Font labelFont{"", FontSize(), GetFontAttributes() == FontAttributes::Bold};
  const FormattedText formatted = GetFormattedText();
  if (formatted.Spans.empty()) return {TextRun{Text(), labelFont}};
  std::vector<TextRun> runs;
  for (const Span& span : formatted.Spans) {
    // A negative span size takes the label's size, and bold on either side makes the run bold. In
    // a bold label of size 14, a span with size -1 and no attributes becomes bold at 14; a span
    // cannot switch bold off.
    runs.push_back(
        TextRun{span.Text, Font{"", span.FontSize >= 0 ? span.FontSize : labelFont.Size,
                                span.Attributes == FontAttributes::Bold || labelFont.Bold}});
  }
  return runs;
}

Size Label::OnMeasure(double widthConstraint, double) {
  // The height constraint plays no part in the result, so the width alone is the key.
  if (measured_ && measured_->WidthConstraint == widthConstraint) return measured_->Result;
  const std::vector<TextRun> runs = Runs();
  // A label whose runs are all empty takes no room at all, not even one line, and that zero size
  // is kept as well.
  const bool empty =
      std::all_of(runs.begin(), runs.end(), [](const TextRun& run) { return run.Text.empty(); });
  Size size;
  if (!empty) {
    size = TextMeasurer::Measure(runs, widthConstraint, GetLineBreakMode(), MaxLines());
    // Rounded up so the slot is not smaller than the text: 40.2 by 16.5 becomes 41 by 17.
    size = Size{std::ceil(size.Width), std::ceil(size.Height)};
  }
  measured_ = Measured{widthConstraint, size};
  return size;
}

void Label::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  // Colour and alignment are absent because they do not enter the measurement. A new property that
  // does must be added here, or the kept size goes stale.
  if (&property == &TextProperty || &property == &FormattedTextProperty ||
      &property == &FontSizeProperty || &property == &FontAttributesProperty ||
      &property == &LineBreakModeProperty || &property == &MaxLinesProperty) {
    measured_.reset();
    InvalidateMeasure();
  }
}

}  // namespace platform::ui
