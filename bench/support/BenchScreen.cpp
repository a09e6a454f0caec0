/*
 * Shows pages off screen: the main loop is drained first, then the window is laid out and drawn
 * into an image through one cairo context kept for the object's lifetime.
 */
#include "bench/support/BenchScreen.h"

#include <utility>

#include "platform/ui/ImageLoader.h"

namespace velkaro::bench {

// The context draws on image_, which must therefore be declared before cr_.
BenchScreen::BenchScreen() : cr_(cairo_create(image_.Native())) {
  platform::ui::ImageLoader::SetResourceDirectory(VELKARO_BENCH_IMAGES);
}

BenchScreen::~BenchScreen() { cairo_destroy(cr_); }

void BenchScreen::Show(std::shared_ptr<platform::ui::Page> page) {
  SetMainPage(std::move(page));
  Settle();
}

void BenchScreen::Settle() {
  harness.RunUntilIdle();
  LayOutAndDraw();
}

void BenchScreen::LayOutAndDraw() {
  harness.LayOut(Window.Width, Window.Height);
  renderer_.Draw(cr_, Window);
  // Completes pending drawing, so that its cost falls within this call.
  cairo_surface_flush(image_.Native());
}

}  // namespace velkaro::bench
