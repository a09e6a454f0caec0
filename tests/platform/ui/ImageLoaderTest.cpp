/*
 * Checks how image files become bitmaps, by writing tiny PNG and WebP files and loading them
 * through ImageLoader. Each test has its own temporary directory, which SetUp makes the loader's
 * resource directory; this setting is shared state, so TearDown points it elsewhere before
 * deleting the files. Pixels are compared as 32-bit values with alpha in the top byte, then red,
 * green and blue, the colours premultiplied by alpha.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <webp/encode.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"

namespace platform::ui {
namespace {

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests running at the same time don't share files.
    directory = std::filesystem::temp_directory_path() /
                ("ui-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory / "icons");
    ImageLoader::SetResourceDirectory(directory);
  }
  void TearDown() override {
    ImageLoader::SetResourceDirectory("resources");
    std::filesystem::remove_all(directory);
  }

  // A 4 by 2 PNG: opaque red on the left half, transparent on the right.
  void WritePng(const std::string& name) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgba(context, 1, 0, 0, 1);
    // A new ARGB32 surface starts out transparent, so filling the left two columns is enough.
    cairo_rectangle(context, 0, 0, 2, 2);
    cairo_fill(context);
    cairo_destroy(context);
    ASSERT_EQ(cairo_surface_write_to_png(surface, (directory / name).c_str()),
              CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
  }

  // A 3 by 1 lossless WebP: blue, half-transparent green, white.
  void WriteWebP(const std::string& name) {
    const std::vector<uint8_t> rgba = {0, 0, 255, 255, 0, 255, 0, 128, 255, 255, 255, 255};
    uint8_t* output = nullptr;
    // The stride is 12 bytes: 3 pixels of 4 bytes each. A size of 0 means that encoding failed.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 3, 1, 12, &output);
    ASSERT_GT(size, 0u);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(directory / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(output), static_cast<std::streamsize>(size));
    WebPFree(output);
  }

  std::filesystem::path directory;
};

TEST_F(ImageLoaderTest, LoadsPngAndWebPByContent) {
  WritePng("icons/flag.png");
  WriteWebP("logo.webp");
  auto png = ImageLoader::Load(ImageSource::FromFile("icons/flag.png"));
  ASSERT_FALSE(png->IsPlaceholder);
  EXPECT_EQ(png->Width, 4);
  EXPECT_EQ(png->At(0, 0), 0xFFFF0000u);
  // The shift leaves only alpha, which is 0 in the transparent right half.
  EXPECT_EQ(png->At(3, 1) >> 24, 0u);

  auto webp = ImageLoader::Load(ImageSource::FromFile("logo"));  // the extension may be left out
  ASSERT_FALSE(webp->IsPlaceholder);
  EXPECT_EQ(webp->Width, 3);
  EXPECT_EQ(webp->At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(webp->At(1, 0), (128u << 24) | (128u << 8));              // premultiplied green
  EXPECT_EQ(ImageLoader::Load(ImageSource::FromFile("logo")), webp);  // kept by name
  EXPECT_EQ(ImageLoader::Load(ImageSource{}), nullptr);
}

TEST_F(ImageLoaderTest, MissingBrokenOrOutsideFilesGiveThePlaceholder) {
  std::ofstream(directory / "broken.png") << "not an image";
  const std::string outside = directory.filename().string() + "-outside.png";
  // This is a valid PNG beside the resource directory, so only its location can be the reason for
  // the placeholder. It is asked for both by a relative and by an absolute path.
  WritePng("../" + outside);
  for (const std::string& name : {std::string("missing.png"), std::string("broken.png"),
                                  "../" + outside, (directory.parent_path() / outside).string()}) {
    auto bitmap = ImageLoader::Load(ImageSource::FromFile(name));
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_TRUE(bitmap->IsPlaceholder) << name;
    EXPECT_EQ(bitmap->Width, ImageLoader::kPlaceholderSize);
  }
  // TearDown removes only the test's own directory, and this file lies next to it.
  std::filesystem::remove(directory.parent_path() / outside);
}

TEST_F(ImageLoaderTest, TintKeepsEachPixelsOpacity) {
  WriteWebP("logo.webp");
  const Bitmap tinted = ImageLoader::Tint(*ImageLoader::Load(ImageSource::FromFile("logo.webp")),
                                          core::Color::FromRgb(255, 128, 0));
  EXPECT_EQ(tinted.At(0, 0), 0xFFFF8000u);
  // The tint is premultiplied by the pixel's alpha of 128: red 255 * 128 / 255 = 128, green 128 *
  // 128 / 255 = 64, blue 0.
  EXPECT_EQ(tinted.At(1, 0), (128u << 24) | (128u << 16) | (64u << 8));
}

TEST_F(ImageLoaderTest, ImageViewsAreSizedByTheirImage) {
  WritePng("wide.png");
  auto image = std::make_shared<Image>();
  image->SetSource(ImageSource::FromFile("wide.png"));
  // With room to spare the image keeps its own 4 by 2 and isn't scaled up.
  EXPECT_EQ(image->Measure(100, 100), (Size{4, 2}));
  EXPECT_EQ(image->Measure(2, 100), (Size{2, 1}));  // scaled down, aspect kept
  image->SetSource(ImageSource{});
  EXPECT_EQ(image->Measure(100, 100), (Size{}));
}

}  // namespace
}  // namespace platform::ui
