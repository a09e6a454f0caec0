/*
 * Records each settings action as text; a default run told to fail throws before it is recorded.
 */
#include "tests/support/FakeFormActions.h"

#include <stdexcept>

namespace velkaro::testing {

void FakeFormActions::RunDefault() {
  if (Fails) throw std::runtime_error("no settings screen");
  Calls.emplace_back("RunDefault");
}

void FakeFormActions::RunFor(std::string key) { Calls.push_back("RunFor(" + key + ")"); }

}  // namespace velkaro::testing
