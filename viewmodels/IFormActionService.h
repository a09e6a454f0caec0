#pragma once

#include <optional>
#include <string>

namespace velkaro {

// The platform's actions behind the notification settings form's buttons.
class IFormActionService {
 public:
  virtual ~IFormActionService() = default;

  virtual bool IsAvailable() const = 0;
  // None when the platform cannot tell.
  virtual std::optional<bool> IsActive() const = 0;
  virtual void RunDefault() = 0;
  virtual void RunFor(std::string key) = 0;
};

}  // namespace velkaro
