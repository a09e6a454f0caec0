/*
 * Fills in an action sheet's description through setters that return the same object, so calls can
 * be chained.
 */
#include "platform/dialogs/ActionSheetConfig.h"

namespace platform::dialogs {

ActionSheetConfig& ActionSheetConfig::SetTitle(std::string title) {
  title_ = std::move(title);
  return *this;
}

ActionSheetConfig& ActionSheetConfig::SetCancel(std::string text) {
  cancel_ = std::move(text);
  return *this;
}

ActionSheetConfig& ActionSheetConfig::Add(std::string text, std::function<void()> action,
                                          std::string icon) {
  // Options keep the order they were added in. Texts are not checked for duplicates;
  // DialogService::ChooseSheetOption takes the first match.
  options_.push_back(ActionSheetOption{std::move(text), std::move(icon), std::move(action)});
  return *this;
}

ActionSheetConfig& ActionSheetConfig::SetUseBottomSheet(bool useBottomSheet) {
  useBottomSheet_ = useBottomSheet;
  return *this;
}

}  // namespace platform::dialogs
