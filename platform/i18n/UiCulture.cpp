#include "platform/i18n/UiCulture.h"

#include "platform/core/Culture.h"

namespace platform::i18n {

void InitializeUiCulture(std::optional<std::string_view> setting) {
  core::Culture::SetDefaultCurrentUi(setting ? core::Culture::Get(*setting)
                                             : core::Culture::FromEnvironment());
}

}  // namespace platform::i18n
