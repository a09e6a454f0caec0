#pragma once

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/TimeSpan.h"

namespace platform::ios {

// Real connectivity for a person running the device: polls the kernel's routing table for a
// default route and switches Connectivity::Current() when that changes. It only reads the table;
// it never sends traffic.
class DefaultRouteMonitor {
 public:
  explicit DefaultRouteMonitor(core::TimeSpan interval = core::TimeSpan::FromSeconds(5));
  // Stops polling.
  ~DefaultRouteMonitor();
  DefaultRouteMonitor(const DefaultRouteMonitor&) = delete;
  DefaultRouteMonitor& operator=(const DefaultRouteMonitor&) = delete;

  // Whether a routing table in the form of /proc/net/route has a usable default route: an entry
  // with destination 0 and mask 0 whose flags say it is up.
  static bool HasDefaultRoute(std::string_view routeTable);

 private:
  void Poll();

  core::TimeSpan interval_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::ios
