/*
 * Checks the PNG writer against cairo's own. One drawing is written by both, the files are read
 * back through ImageSurface, and their formats and raw pixels must agree; the image read back is
 * then written and read once more. A second test covers the failures: a path in a missing folder
 * and a surface format the writer refuses.
 */
#include "platform/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Error.h"
#include "platform/render/ImageSurface.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::render {
namespace {

class PngFileTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  ios::tests::TempFolder folder_;
};

// Rows of every colour channel's full range, so a swapped channel or a lost row shows.
void DrawOpaque(cairo_t* cr) {
  for (int y = 0; y < 64; ++y) {
    // At y = 10 the row is 10/63 red, 53/63 green and, as 10 % 7 is 3, half blue, so neighbouring
    // rows differ in all three channels.
    cairo_set_source_rgb(cr, y / 63.0, 1 - y / 63.0, (y % 7) / 6.0);
    cairo_rectangle(cr, 0, y, 48, 1);
    cairo_fill(cr);
  }
}

// Opaque, half-covered and untouched (fully transparent) pixels side by side.
void DrawTranslucent(cairo_t* cr) {
  cairo_set_source_rgba(cr, 0.9, 0.2, 0.4, 0.5);
  cairo_rectangle(cr, 0, 0, 30, 64);
  cairo_fill(cr);
  // Overlaps the first rectangle from x 10 to 30, where the coverage becomes 0.13 + 0.5 * 0.87 =
  // 0.565; the columns from 40 on stay untouched.
  cairo_set_source_rgba(cr, 0.1, 0.3, 1.0, 0.13);
  cairo_rectangle(cr, 10, 20, 30, 20);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0.5, 0);
  cairo_rectangle(cr, 0, 50, 20, 14);
  cairo_fill(cr);
}

// The surface's premultiplied pixels, row by row without the stride's padding.
std::string RawPixels(const ImageSurface& image) {
  // Drawing still pending in cairo must reach the memory before it is read directly.
  cairo_surface_flush(image.Native());
  const unsigned char* data = cairo_image_surface_get_data(image.Native());
  const int stride = cairo_image_surface_get_stride(image.Native());
  std::string raw;
  for (int y = 0; y < image.Height(); ++y) {
    // Rows start a stride apart but only 4 bytes per pixel are kept, 192 for a width of 48, so
    // padding cannot make equal images differ.
    raw.append(reinterpret_cast<const char*>(data) + y * stride, 4 * image.Width());
  }
  return raw;
}

TEST_F(PngFileTest, AFileReadsBackAsTheOneCairoWrites) {
  const struct {
    const char* Name;
    std::function<void(cairo_t*)> Draw;
  } cases[] = {{"opaque", &DrawOpaque}, {"translucent", &DrawTranslucent}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ImageSurface image(48, 64);
    cairo_t* cr = cairo_create(image.Native());
    c.Draw(cr);
    cairo_destroy(cr);

    const std::string ours = File(std::string(c.Name) + ".png");
    const std::string cairos = File(std::string(c.Name) + "-cairo.png");
    WritePngFile(image.Native(), ours);
    ASSERT_EQ(cairo_surface_write_to_png(image.Native(), cairos.c_str()), CAIRO_STATUS_SUCCESS);
    const ImageSurface read = ImageSurface::ReadPng(ours);
    const ImageSurface reference = ImageSurface::ReadPng(cairos);
    // The same bytes mean different things in different formats, so equal pixels count only
    // together with equal formats.
    EXPECT_EQ(cairo_image_surface_get_format(read.Native()),
              cairo_image_surface_get_format(reference.Native()));
    EXPECT_EQ(RawPixels(read), RawPixels(reference));

    // An image read back is written again unchanged, whichever form it was read in.
    const std::string again = File(std::string(c.Name) + "-again.png");
    WritePngFile(read.Native(), again);
    EXPECT_EQ(RawPixels(ImageSurface::ReadPng(again)), RawPixels(reference));
  }
}

TEST_F(PngFileTest, AFileThatCannotBeWrittenOrAnImageOfAnotherFormatThrows) {
  ImageSurface image(4, 4);
  EXPECT_THROW(WritePngFile(image.Native(), File("missing/folder/out.png")), core::PlatformError);
  EXPECT_THROW(image.WriteToPng(File("missing/folder/out.png")), core::PlatformError);

  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
  // The folder exists here, so it is the A8 format that is refused, and the refusal must not leave
  // a file behind.
  EXPECT_THROW(WritePngFile(mask, File("mask.png")), core::PlatformError);
  cairo_surface_destroy(mask);
  EXPECT_FALSE(std::filesystem::exists(File("mask.png")));
}

}  // namespace
}  // namespace platform::render
