#pragma once

#include <functional>

#include "platform/core/Connection.h"

namespace velkaro {

// Registers every shared service of the app with the service locator, once per process: each
// under the type the app resolves it by, made on its first resolve with its dependencies
// resolved inside its factory. The launch is single-threaded; the registry is used on the main
// thread only.
class ServiceRegistry {
 public:
  // The one registry; its first use registers the services.
  static ServiceRegistry& Instance();

  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  // A second call returns at once. A service that cannot be made fails the first call, in the
  // eager resolves that follow the registrations.
  void RegisterServices();

  // Forgets that the services were registered, so that the next RegisterServices registers them
  // again with the locator of that moment; for tests that launch the app more than once in one
  // process. replaceServices runs in that next call between the registrations and the eager
  // resolves, so that the services made at once are made with the fakes it registers. The page
  // factory is made anew too, at its next use. Does not make the registry: the first Instance
  // after it registers.
  static void Reset(std::function<void()> replaceServices = nullptr);

 private:
  ServiceRegistry();

  bool registered_ = false;
  // The log of task failures nobody observed.
  platform::core::Connection unobserved_;
};

}  // namespace velkaro
