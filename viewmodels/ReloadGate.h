#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace velkaro {

// Lets one load of a view model run at a time. A reload asked while a load runs is kept, once,
// and posted to the main thread when that load ends, so that the newest data is read last; the
// main thread never waits for a load. A load that starts takes up every reload asked before it.
class ReloadGate final : public std::enable_shared_from_this<ReloadGate> {
 public:
  // The reload starts a load; it runs on the main thread.
  static std::shared_ptr<ReloadGate> Create(std::function<void()> reload);
  ReloadGate(const ReloadGate&) = delete;
  ReloadGate& operator=(const ReloadGate&) = delete;

  // Main thread: reloads now, or once the running load has ended.
  void Request();
  // Any thread: posts Request to the main thread.
  void PostRequest();
  // At a load's start, on its thread: false while another load runs; that load then does nothing.
  bool TryEnter();
  // At the end of a load that entered, also when it failed.
  void Leave();

 private:
  explicit ReloadGate(std::function<void()> reload);

  const std::function<void()> reload_;
  std::mutex mutex_;
  bool running_ = false;
  bool requested_ = false;
};

}  // namespace velkaro
