#pragma once

namespace velkaro {

class IApiEnvironmentService;

// Raised after an environment was selected; the new base URL is the sender's CurrentBaseUrl.
struct EnvironmentChangedArgs {
  IApiEnvironmentService* Sender = nullptr;
};

}  // namespace velkaro
