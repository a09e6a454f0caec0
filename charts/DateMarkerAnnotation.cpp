#include "charts/DateMarkerAnnotation.h"

#include <utility>

#include "charts/ChartFonts.h"

namespace velkaro {

DateMarkerAnnotation::DateMarkerAnnotation(double x, std::string text,
                                           platform::core::Color color) {
  SetType(platform::plot::LineAnnotationType::Vertical);
  SetX(x);
  SetText(std::move(text));
  SetTextRotation(180);
  SetColor(color);
  // The detail that tells markers apart is at the text's end, so a text is drawn whole, smaller
  // where its lines need it, rather than cut.
  SetMinimumTextFontSize(ChartFonts::SmallestLabelSize);
}

}  // namespace velkaro
