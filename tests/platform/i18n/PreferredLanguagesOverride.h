#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/i18n/BundleStrings.h"

namespace platform::i18n::testing {

// Sets the device's preferred languages for the lifetime of a test and puts back what the
// environment names, also when a check ends the test early.
class PreferredLanguagesOverride {
 public:
  explicit PreferredLanguagesOverride(std::vector<std::string> languages) {
    BundleStrings::SetPreferredLanguages(std::move(languages));
  }
  ~PreferredLanguagesOverride() { BundleStrings::ResetPreferredLanguages(); }
  PreferredLanguagesOverride(const PreferredLanguagesOverride&) = delete;
  PreferredLanguagesOverride& operator=(const PreferredLanguagesOverride&) = delete;
};

}  // namespace platform::i18n::testing
