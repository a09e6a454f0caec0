#include "charts/DateMarkerAnnotation.h"

#include <utility>

namespace velkaro {

DateMarkerAnnotation::DateMarkerAnnotation(double x, std::string text,
                                           platform::core::Color color) {
  SetType(platform::plot::LineAnnotationType::Vertical);
  SetX(x);
  SetText(std::move(text));
  SetTextRotation(180);
  SetColor(color);
}

}  // namespace velkaro
