#pragma once

#include <span>

#include "platform/ui/PangoHandles.h"
#include "platform/ui/TextRun.h"
#include "platform/ui/TextStyle.h"

namespace platform::ui {

// The layout text is both measured and drawn with, so drawn text keeps its measured size.
// Wrapping modes wrap within a finite width; truncation modes keep one line and end it with an
// ellipsis; a maximum line count (0: none) cuts the wrapped text with an ellipsis.
PangoLayoutPtr MakeTextLayout(std::span<const TextRun> runs, double maxWidth, LineBreakMode mode,
                              int maxLines);

// Makes this thread's layout context now. The font map it needs reads the system's font
// configuration on a thread of its own, so work done meanwhile does not wait for it.
void PrepareTextLayout();

}  // namespace platform::ui
