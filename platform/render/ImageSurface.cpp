/*
 * Holds one cairo image surface and releases it when the image goes. A blank image and a PNG both
 * start as a surface whose status is checked, because cairo hands back an error surface instead of
 * null; a failure becomes a PlatformError. Moving takes the pointer and leaves null behind, so the
 * source can still be destroyed or assigned to. Pixels are read straight from the surface's
 * memory.
 */
#include "platform/render/ImageSurface.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/Error.h"
#include "platform/render/PngFile.h"

namespace platform::render {
namespace {

void CheckStatus(cairo_status_t status, const std::string& what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw core::PlatformError("cairo", what + ": " + cairo_status_to_string(status));
  }
}

}  // namespace

ImageSurface::ImageSurface(int width, int height) {
  if (width < 1) throw core::ArgumentOutOfRangeError("width");
  if (height < 1) throw core::ArgumentOutOfRangeError("height");
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (status != CAIRO_STATUS_SUCCESS) {
    // An error surface must be released here: the throw leaves the constructor, so the destructor
    // will not run.
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    CheckStatus(status, "Cannot make an image");
  }
}

ImageSurface ImageSurface::ReadPng(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    CheckStatus(status, "Cannot read the PNG " + path);
  }
  return ImageSurface(surface);
}

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)) {}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
  // Without this test a self-move would destroy the surface and then keep the dangling pointer.
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

ImageSurface::~ImageSurface() {
  if (surface_) cairo_surface_destroy(surface_);
}

int ImageSurface::Width() const { return cairo_image_surface_get_width(surface_); }
int ImageSurface::Height() const { return cairo_image_surface_get_height(surface_); }

core::Color ImageSurface::PixelAt(int x, int y) const {
  if (x < 0 || x >= Width()) throw core::ArgumentOutOfRangeError("x");
  if (y < 0 || y >= Height()) throw core::ArgumentOutOfRangeError("y");
  // Finishes pending drawing so that the memory read below is current.
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + 4 * x, sizeof pixel);
  const int a = static_cast<int>(pixel >> 24);
  if (a == 0) return core::Color::FromArgb(0, 0, 0, 0);
  // Cairo stores each channel multiplied by alpha. A stored 64 at alpha 128 gives 64 * 255 / 128 =
  // 127, rounded down; alpha 0 has returned above, as it would divide by zero.
  auto unpremultiply = [a](uint32_t c) { return static_cast<int>((c & 0xFF) * 255 / a); };
  return core::Color::FromArgb(a, unpremultiply(pixel >> 16), unpremultiply(pixel >> 8),
                               unpremultiply(pixel));
}

void ImageSurface::WriteToPng(const std::string& path) const { WritePngFile(surface_, path); }

}  // namespace platform::render
