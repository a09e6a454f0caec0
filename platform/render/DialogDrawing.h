#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {
class PageDialog;
}  // namespace platform::ui

namespace platform::render {

class ScreenContext;

// What lies above the pages: a page's alert or action sheet over the dimmed window.
void DrawPageDialog(const ScreenContext& screen, const ui::PageDialog& dialog, ui::Size window);
// The dialog service's loading overlay, its first toast shown and its sheet.
void DrawDialogService(const ScreenContext& screen, ui::Size window);

}  // namespace platform::render
