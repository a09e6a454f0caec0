#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TimeSpan.h"
#include "platform/dialogs/MaskType.h"

namespace platform::dialogs {

// What the loading overlay shows.
struct LoadingState {
  std::optional<std::string> Title;
  MaskType Mask = MaskType::Default;
  bool Cancellable = false;
};

// One toast, shown or waiting its turn.
struct ToastState {
  std::string Text;
  core::TimeSpan Duration;
  bool Shown = false;
  bool Hidden = false;
};

// The action sheet on screen.
struct SheetState {
  std::string Title;
  std::string Cancel;
  std::vector<std::string> Options;
  std::vector<std::string> Icons;
  bool UseBottomSheet = false;
};

}  // namespace platform::dialogs
