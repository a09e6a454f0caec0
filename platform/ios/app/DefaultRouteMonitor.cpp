/*
 * Polls the routing table on a thread of its own and passes the answer to Connectivity, which
 * filters out repeats. The thread runs from construction to destruction; the stop flag is guarded
 * by the mutex, and the condition variable cuts the pause short.
 */
#include "platform/ios/app/DefaultRouteMonitor.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ios/app/Connectivity.h"

namespace platform::ios {

namespace {

constexpr unsigned long kRouteUp = 0x1;

bool ReadsDefaultRoute() {
  // When the file cannot be opened the text stays empty, which reads as no default route and so as
  // not connected.
  std::ifstream table("/proc/net/route");
  std::stringstream text;
  text << table.rdbuf();
  return DefaultRouteMonitor::HasDefaultRoute(text.str());
}

}  // namespace

DefaultRouteMonitor::DefaultRouteMonitor(core::TimeSpan interval)
    : interval_(interval), thread_([this] { Poll(); }) {}

DefaultRouteMonitor::~DefaultRouteMonitor() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the change cannot slip in between the poller's test and its wait and
    // leave the notification unheard.
    stopping_ = true;
  }
  stop_.notify_all();
  // Waits for a poll in progress, including the connectivity handlers it runs.
  thread_.join();
}

bool DefaultRouteMonitor::HasDefaultRoute(std::string_view routeTable) {
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  std::getline(lines, line);  // the column names
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> interface >> destination >> gateway >> flags >> refCount >> use >> metric >>
          mask)) {
      // A line with fewer than eight fields is passed over, not taken as an error.
      continue;
    }
    unsigned long flagBits = 0;
    const auto read = std::from_chars(flags.data(), flags.data() + flags.size(), flagBits, 16);
    // The whole field must be hexadecimal; trailing characters make the line invalid.
    if (read.ec != std::errc() || read.ptr != flags.data() + flags.size()) continue;
    // Flags "0003" have the up bit and count, "0002" do not. The mask must be zero too, since a
    // route to destination 0 with a longer mask covers only part of the addresses.
    if (destination == "00000000" && mask == "00000000" && (flagBits & kRouteUp) != 0) return true;
  }
  return false;
}

void DefaultRouteMonitor::Poll() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The file is read and the handlers run without the mutex, so the destructor can set the flag
    // meanwhile.
    lock.unlock();
    Connectivity::Current().SetConnected(ReadsDefaultRoute());
    lock.lock();
    // Ten ticks make a microsecond: 5 s are 50,000,000 ticks, or 5,000,000 microseconds. The
    // predicate absorbs spurious wake-ups.
    stop_.wait_for(lock, std::chrono::microseconds(interval_.Ticks() / 10),
                   [this] { return stopping_; });
  }
}

}  // namespace platform::ios
