#pragma once

#include <cairo.h>

#include <string>

#include "platform/core/Color.h"

namespace platform::render {

// Destroys a drawing context made on a surface.
struct ContextDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// An owned ARGB image in memory, transparent when made.
class ImageSurface {
 public:
  // A size below 1 throws ArgumentOutOfRangeError.
  ImageSurface(int width, int height);
  // Throws PlatformError when the file cannot be read as a PNG.
  static ImageSurface ReadPng(const std::string& path);

  ImageSurface(ImageSurface&& other) noexcept;
  ImageSurface& operator=(ImageSurface&& other) noexcept;
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;
  ~ImageSurface();

  int Width() const;
  int Height() const;
  cairo_surface_t* Native() const { return surface_; }

  // The colour of one pixel, not premultiplied; outside the image throws ArgumentOutOfRangeError.
  core::Color PixelAt(int x, int y) const;
  // Throws PlatformError when the file cannot be written.
  void WriteToPng(const std::string& path) const;

 private:
  explicit ImageSurface(cairo_surface_t* surface) : surface_(surface) {}

  cairo_surface_t* surface_ = nullptr;
};

}  // namespace platform::render
