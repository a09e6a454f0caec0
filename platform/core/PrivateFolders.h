#pragma once

#include <filesystem>

namespace platform::core {

// Creates the folder and whichever of its parents are missing, each of mode 0700, so what is kept
// in them is the owner's alone; a folder that exists already is narrowed to that mode. Fails with
// std::filesystem::filesystem_error.
void CreatePrivateFolders(const std::filesystem::path& folder);

}  // namespace platform::core
