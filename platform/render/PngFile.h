#pragma once

#include <cairo.h>

#include <string>

namespace platform::render {

// Writes an ARGB or RGB image surface to a PNG file, trading some size for speed: screenshots
// are written while the device waits. An image without transparency is written without alpha,
// others with their colours no longer premultiplied. Throws PlatformError when the file cannot
// be written, or for an image of another format.
void WritePngFile(cairo_surface_t* surface, const std::string& path);

}  // namespace platform::render
