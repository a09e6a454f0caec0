/*
 * Turns an image name into shared, read-only pixels in premultiplied 32-bit ARGB. Load looks in
 * the cache first, then resolves the name to a file under the resource folder, decodes that file
 * by its leading bytes and stores the result under the name. Whatever cannot be resolved or
 * decoded becomes the one shared placeholder. The folder and the cache form one process-wide state
 * behind a mutex; Tint does not touch it and works on a copy of the bitmap it is given.
 */
#include "platform/ui/ImageLoader.h"

#include <cairo.h>
#include <webp/decode.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform::ui {

namespace {

struct State {
  std::mutex Mutex;
  std::filesystem::path Directory = "resources";
  std::map<std::string, std::shared_ptr<const Bitmap>> Cache;
};

State& Loader() {
  static State state;
  return state;
}

// Built on the first call and shared by every later one.
std::shared_ptr<const Bitmap> Placeholder() {
  static const std::shared_ptr<const Bitmap> placeholder = [] {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->Width = bitmap->Height = ImageLoader::kPlaceholderSize;
    bitmap->IsPlaceholder = true;
    // A grey square with a darker diagonal cross.
    for (int y = 0; y < bitmap->Height; ++y) {
      for (int x = 0; x < bitmap->Width; ++x) {
        // In a square of 16, row 3 is dark at x = 3 and at x = 12.
        const bool cross = x == y || x == bitmap->Width - 1 - y;
        bitmap->Pixels.push_back(cross ? 0xFF808080u : 0xFFD3D3D3u);
      }
    }
    return bitmap;
  }();
  return placeholder;
}

// The file inside the folder that the name stands for, if it is one.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& directory,
                                             const std::string& name) {
  const std::filesystem::path relative(name);
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  // The check goes part by part, so "a/../b" is refused while "a..b" is an ordinary name.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  // The bare name wins over the added extensions: "logo" tries logo, logo.png, then logo.webp. The
  // extension only helps to find the file and does not choose the decoder.
  for (const char* extension : {"", ".png", ".webp"}) {
    std::filesystem::path candidate = directory / (name + extension);
    std::error_code error;
    // The overload with an error code makes a failed lookup count as no match instead of throwing.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A WebP file is a RIFF container: the tag, four bytes of size, then the format name at offset 8.
// The length test comes first so that shorter input is simply not WebP.
bool IsWebP(const std::string& bytes) {
  return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0;
}

std::shared_ptr<const Bitmap> DecodeWebP(const std::string& bytes) {
  int width = 0;
  int height = 0;
  uint8_t* pixels =
      WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &width, &height);
  if (pixels == nullptr) return nullptr;
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->Width = width;
  bitmap->Height = height;
  bitmap->Pixels.reserve(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // The decoder writes blue, green, red, alpha. A red of 200 at alpha 128 is stored as 200 * 128
    // / 255 = 100.
    const uint8_t* p = pixels + i * 4;
    const uint32_t a = p[3];
    // Premultiplied, as the drawing library keeps pixels.
    const uint32_t r = p[2] * a / 255;
    const uint32_t g = p[1] * a / 255;
    const uint32_t b = p[0] * a / 255;
    bitmap->Pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
  }
  WebPFree(pixels);
  return bitmap;
}

std::shared_ptr<const Bitmap> DecodePng(const std::filesystem::path& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  // Cairo reports failure through the status of the returned surface, not a null pointer, and that
  // surface still has to be released.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_t* argb = surface;
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
    // Draw other formats (RGB24, A8) onto an ARGB32 surface.
    argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                      cairo_image_surface_get_height(surface));
    cairo_t* context = cairo_create(argb);
    cairo_set_source_surface(context, surface, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    cairo_surface_destroy(surface);
  }
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(argb);
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->Width = cairo_image_surface_get_width(argb);
  bitmap->Height = cairo_image_surface_get_height(argb);
  // The stride is in bytes and may include padding after the pixels, so rows are copied one at a
  // time.
  const int stride = cairo_image_surface_get_stride(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  for (int y = 0; y < bitmap->Height; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    bitmap->Pixels.insert(bitmap->Pixels.end(), row, row + bitmap->Width);
  }
  cairo_surface_destroy(argb);
  return bitmap;
}

std::shared_ptr<const Bitmap> Decode(const std::filesystem::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return nullptr;
  if (IsWebP(*bytes)) return DecodeWebP(*bytes);
  return DecodePng(path);
}

}  // namespace

void ImageLoader::SetResourceDirectory(std::filesystem::path directory) {
  State& state = Loader();
  std::lock_guard lock(state.Mutex);
  state.Directory = std::move(directory);
  // Names are relative to the folder, so old entries would show images from the previous one.
  // Bitmaps already handed out live on through their shared pointers.
  state.Cache.clear();
}

std::filesystem::path ImageLoader::ResourceDirectory() {
  State& state = Loader();
  std::lock_guard lock(state.Mutex);
  return state.Directory;
}

std::shared_ptr<const Bitmap> ImageLoader::Load(const ImageSource& source) {
  if (source.IsEmpty()) return nullptr;
  State& state = Loader();
  // Held while decoding too: two threads asking for one name decode it once, but a slow file makes
  // other callers wait.
  std::lock_guard lock(state.Mutex);
  auto cached = state.Cache.find(source.File);
  if (cached != state.Cache.end()) return cached->second;
  std::shared_ptr<const Bitmap> bitmap;
  if (auto path = Resolve(state.Directory, source.File)) bitmap = Decode(*path);
  // The placeholder is cached like a real image, so a file that appears later is not seen until
  // the cache is cleared.
  if (!bitmap) bitmap = Placeholder();
  state.Cache.emplace(source.File, bitmap);
  return bitmap;
}

Bitmap ImageLoader::Tint(const Bitmap& bitmap, core::Color color) {
  Bitmap tinted = bitmap;
  const uint32_t r = color.RedByte();
  const uint32_t g = color.GreenByte();
  const uint32_t b = color.BlueByte();
  for (uint32_t& pixel : tinted.Pixels) {
    const uint32_t a = pixel >> 24;
    // Only the old alpha survives. The new colour is multiplied by it to stay premultiplied, and
    // the alpha of the given colour is not used.
    pixel = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
  }
  return tinted;
}

void ImageLoader::ClearCache() {
  State& state = Loader();
  std::lock_guard lock(state.Mutex);
  state.Cache.clear();
}

}  // namespace platform::ui
