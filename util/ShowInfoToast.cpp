/*
 * Joins three resource texts into one toast. An absent text counts as empty but its separators
 * stay: "A", none and "C" give "A  - C".
 */
#include "util/ShowInfoToast.h"

#include <string>

#include "platform/core/TimeSpan.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

void ShowInfoToast(platform::dialogs::DialogService& dialogs) {
  const std::string message =
      TextResourceSet3::InfoText1().value_or("") + std::string(InfoFirstSeparator) +
      TextResourceSet3::InfoText2().value_or("") + std::string(InfoSecondSeparator) +
      TextResourceSet3::InfoText3().value_or("");
  // The handle would only take the toast down early.
  static_cast<void>(dialogs.Toast(message, platform::core::TimeSpan::FromSeconds(5)));
}

}  // namespace velkaro
