#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::dialogs {

struct ActionSheetOption {
  std::string Text;
  // An image name; empty for none.
  std::string Icon;
  std::function<void()> Action;
};

// A sheet of options under a title, with a cancel entry that runs nothing; shown as a bottom
// sheet when asked.
class ActionSheetConfig {
 public:
  ActionSheetConfig& SetTitle(std::string title);
  ActionSheetConfig& SetCancel(std::string text);
  ActionSheetConfig& Add(std::string text, std::function<void()> action, std::string icon = {});
  ActionSheetConfig& SetUseBottomSheet(bool useBottomSheet);

  const std::string& Title() const { return title_; }
  const std::string& Cancel() const { return cancel_; }
  const std::vector<ActionSheetOption>& Options() const { return options_; }
  bool UseBottomSheet() const { return useBottomSheet_; }

 private:
  std::string title_;
  std::string cancel_;
  std::vector<ActionSheetOption> options_;
  bool useBottomSheet_ = false;
};

}  // namespace platform::dialogs
