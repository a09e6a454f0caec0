#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace velkaro {

// Lets one load of a view model run at a time. A reload asked while a load runs, or while the gate
// is held, is kept, once, and posted to the main thread when that load ends or the gate is
// released, so that the newest data is read last; the main thread never waits for a load. A load
// that starts takes up every reload asked before it.
class ReloadGate final : public std::enable_shared_from_this<ReloadGate> {
 public:
  // Holds the gate while it lives, on any thread: reloads asked are kept and none starts; loads
  // executed otherwise still run. The last hold to go posts a kept reload unless a load runs.
  class Hold final {
   public:
    explicit Hold(std::shared_ptr<ReloadGate> gate);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    const std::shared_ptr<ReloadGate> gate_;
  };

  // The reload starts a load; it runs on the main thread.
  static std::shared_ptr<ReloadGate> Create(std::function<void()> reload);
  ReloadGate(const ReloadGate&) = delete;
  ReloadGate& operator=(const ReloadGate&) = delete;

  // Main thread: reloads now, or once the running load has ended.
  void Request();
  // Any thread: kept at once while a load runs or the gate is held; else posts Request to the
  // main thread.
  void PostRequest();
  // At a load's start, on its thread: false while another load runs; that load then does nothing.
  bool TryEnter();
  // At the end of a load that entered, also when it failed.
  void Leave();

 private:
  explicit ReloadGate(std::function<void()> reload);
  void Release();
  // Posts Request to the main thread.
  void Post();

  const std::function<void()> reload_;
  std::mutex mutex_;
  bool running_ = false;
  bool requested_ = false;
  int holds_ = 0;
};

}  // namespace velkaro
