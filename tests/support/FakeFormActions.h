#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewmodels/IFormActionService.h"

namespace velkaro::testing {

// The platform's settings actions, recorded as "RunDefault" and "RunFor(<key>)" in call order;
// the default run fails when told to.
class FakeFormActions final : public IFormActionService {
 public:
  bool IsAvailable() const override { return Available; }
  std::optional<bool> IsActive() const override { return Active; }
  void RunDefault() override;
  void RunFor(std::string key) override;

  bool Available = true;
  std::optional<bool> Active;
  bool Fails = false;
  std::vector<std::string> Calls;
};

}  // namespace velkaro::testing
