#pragma once

#include "platform/core/Culture.h"

namespace platform::i18n {

// The app's current text culture: the one culture setting that the text tables share and that
// app code reads. Absent until set; absent means each thread's current UI culture.
class TextCulture {
 public:
  static const core::Culture* Current();
  static void SetCurrent(const core::Culture* culture);
  // The current text culture, or the calling thread's UI culture when none is set.
  static const core::Culture& Effective();
};

}  // namespace platform::i18n
