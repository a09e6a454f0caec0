/*
 * Converts a Cairo image surface to tightly packed 8-bit RGB or RGBA rows and has libpng write
 * them. The pixels are scanned first to see whether alpha is needed, then copied into a separate
 * buffer, so the surface's own data is not changed. An unsuitable format and a failed write both
 * end in a PlatformError that names the path.
 */
#include "platform/render/PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Error.h"

namespace platform::render {
namespace {

// A view of the surface's memory that owns nothing, so the surface must outlive it. Rows are
// Stride bytes apart, which can be more than four times the width.
struct Pixels {
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  const unsigned char* Data = nullptr;

  uint32_t At(int x, int y) const {
    uint32_t pixel = 0;
    std::memcpy(&pixel, Data + static_cast<std::ptrdiff_t>(y) * Stride + 4 * x, sizeof pixel);
    return pixel;
  }
};

bool IsOpaque(const Pixels& pixels) {
  for (int y = 0; y < pixels.Height; ++y) {
    for (int x = 0; x < pixels.Width; ++x) {
      if ((pixels.At(x, y) >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// Rounded as cairo's own PNG writer does, so a file reads back as before.
unsigned char Unpremultiply(uint32_t channel, uint32_t alpha) {
  // Alpha must not be zero. The mask drops higher channels left by the caller's shift. A channel
  // of 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  return static_cast<unsigned char>(((channel & 0xFF) * 255 + alpha / 2) / alpha);
}

std::vector<unsigned char> ToBytes(const Pixels& pixels, bool alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<unsigned char> bytes(static_cast<size_t>(pixels.Width) * pixels.Height * channels);
  unsigned char* out = bytes.data();
  for (int y = 0; y < pixels.Height; ++y) {
    for (int x = 0; x < pixels.Width; ++x, out += channels) {
      const uint32_t pixel = pixels.At(x, y);
      if (!alpha) {
        out[0] = static_cast<unsigned char>(pixel >> 16);
        out[1] = static_cast<unsigned char>(pixel >> 8);
        out[2] = static_cast<unsigned char>(pixel);
        continue;
      }
      const uint32_t a = pixel >> 24;
      // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail.
      if (a == 0) {
        std::memset(out, 0, 4);
        continue;
      }
      out[0] = Unpremultiply(pixel >> 16, a);
      out[1] = Unpremultiply(pixel >> 8, a);
      out[2] = Unpremultiply(pixel, a);
      out[3] = static_cast<unsigned char>(a);
    }
  }
  return bytes;
}

}  // namespace

void WritePngFile(cairo_surface_t* surface, const std::string& path) {
  const std::string what = "Cannot write the PNG " + path;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
    throw core::PlatformError("libpng", what + ": the image is neither ARGB nor RGB");
  }
  // Cairo requires a flush before pixel data is read directly, so that pending drawing has reached
  // memory.
  cairo_surface_flush(surface);
  const Pixels pixels{
      cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
      cairo_image_surface_get_stride(surface), cairo_image_surface_get_data(surface)};
  // The top byte of an RGB24 pixel is unused and undefined, so only ARGB32 is tested for opacity.
  const bool alpha = format == CAIRO_FORMAT_ARGB32 && !IsOpaque(pixels);
  const std::vector<unsigned char> bytes = ToBytes(pixels, alpha);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.Width);
  image.height = static_cast<png_uint_32>(pixels.Height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const png_int_32 rowBytes = pixels.Width * (alpha ? 4 : 3);
  if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), rowBytes, nullptr) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw core::PlatformError("libpng", what + ": " + reason);
  }
}

}  // namespace platform::render
