#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/ui/ImageLoader.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

const fs::path Sources(VELKARO_SOURCE_DIR);

// The quoted file names that end in ".png"; a bare ".png" is an extension, not an image.
void AddNames(const std::string& text, std::set<std::string>& names) {
  const std::string ending = ".png\"";
  for (std::size_t end = text.find(ending); end != std::string::npos;
       end = text.find(ending, end + 1)) {
    const std::size_t open = text.rfind('"', end);
    if (open == std::string::npos) continue;
    const std::string name = text.substr(open + 1, end + 4 - open - 1);
    if (name.front() != '.' && name.find_first_of(" \n/") == std::string::npos) {
      names.insert(name);
    }
  }
}

// Every image file name written in the app's own code, its tests left out.
std::set<std::string> NamedImages() {
  std::set<std::string> names;
  for (const char* folder :
       {"shell", "settings", "server", "resources", "viewmodels", "charts", "util", "pages"}) {
    for (const auto& entry : fs::recursive_directory_iterator(Sources / folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream file(entry.path());
      AddNames(std::string{std::istreambuf_iterator<char>(file), {}}, names);
    }
  }
  return names;
}

// A plain square of one colour shows nothing of what it names.
TEST(ImagesTest, EveryImageTheCodeNamesIsAPngAmongTheImagesOfMoreThanOneColour) {
  const std::set<std::string> names = NamedImages();
  ASSERT_FALSE(names.empty());
  const fs::path images = Sources / "resources" / "images";
  platform::ui::ImageLoader::SetResourceDirectory(images);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  for (const std::string& image : names) {
    SCOPED_TRACE(image);
    std::ifstream file(images / image, std::ios::binary);
    std::string head(signature.size(), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_TRUE(file && head == signature);
    const auto bitmap = platform::ui::ImageLoader::Load(platform::ui::ImageSource::FromFile(image));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_FALSE(bitmap->IsPlaceholder);
    EXPECT_GT(std::set<uint32_t>(bitmap->Pixels.begin(), bitmap->Pixels.end()).size(), 1u);
  }
}

}  // namespace
}  // namespace velkaro
