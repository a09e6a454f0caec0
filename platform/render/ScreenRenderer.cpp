/*
 * Paints a whole window in layers: background, main page, modal pages, the front page dialog, then
 * the dialog service. Render sets up an image and a context for Draw, and RenderToPng saves its
 * result.
 */
#include "platform/render/ScreenRenderer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/DialogDrawing.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageDialogQueue.h"

namespace platform::render {

ScreenRenderer::ScreenRenderer(ScreenTheme theme) : theme_(theme) {}

ImageSurface ScreenRenderer::Render(ui::Size window) const {
  // Fractional sizes round up so the last partial pixel is kept: 100.5 becomes 101.
  ImageSurface image(static_cast<int>(std::ceil(window.Width)),
                     static_cast<int>(std::ceil(window.Height)));
  const std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(image.Native()));
  Draw(cr.get(), window);
  return image;
}

void ScreenRenderer::RenderToPng(ui::Size window, const std::string& path) const {
  Render(window).WriteToPng(path);
}

void ScreenRenderer::Draw(cairo_t* cr, ui::Size window) const {
  const ScreenContext screen(cr, theme_, plot_);
  Fill(cr, ui::Rect{0, 0, window.Width, window.Height}, theme_.WindowBackground);
  if (ui::Application* application = ui::Application::Current()) {
    std::vector<std::shared_ptr<ui::Page>> pages;
    if (application->MainPage()) pages.push_back(application->MainPage());
    pages.insert(pages.end(), application->ModalStack().begin(), application->ModalStack().end());
    for (const auto& page : pages) {
      // Pages not laid out are skipped before the fill, which would otherwise blank the page
      // beneath.
      if (page->Width() < 0) continue;
      // A page on top hides what is beneath it.
      Fill(cr, page->Bounds(), theme_.WindowBackground);
      screen.DrawPage(*page, ui::Point{});
    }
  }
  // Dialogs come after the pages so they lie on top, and are drawn even without a current
  // application.
  if (const auto dialog = ui::PageDialogQueue::Instance().Front()) {
    DrawPageDialog(screen, *dialog, window);
  }
  DrawDialogService(screen, window);
}

}  // namespace platform::render
