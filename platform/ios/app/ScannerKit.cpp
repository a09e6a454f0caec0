/*
 * Plays a scripted camera: entries wait in queue_ until a start moves them to ready_, and a drain
 * on the thread pool turns each into a scan or cancel event. Entries added while scanning skip
 * queue_ and go straight to ready_. One mutex guards the queues, flags and records, and it is
 * released before an event is raised, so that a handler may call StopScanning or queue more.
 */
#include "platform/ios/app/ScannerKit.h"

#include <algorithm>
#include <iterator>

#include "platform/async/ProcessEnd.h"
#include "platform/async/ThreadPool.h"
#include "platform/core/Locked.h"

namespace platform::ios {

void ScanData::StopScanning() const {
  if (Picker != nullptr) Picker->StopScanning();
}

ScannerKit& ScannerKit::Shared() {
  // Never destroyed: pool threads may still raise its events while the process exits.
  static ScannerKit* const picker = [] {
    auto* kit = new ScannerKit();
    // Nobody is left to scan: the scanner open at the end, or the one opening then, is left.
    async::ProcessEnd::AtEnd([kit] { kit->EnqueueUserLeaving(); });
    return kit;
  }();
  return *picker;
}

async::Task<> ScannerKit::ApplySettingsAsync(ScanSettings settings) {
  return async::RunOnThreadPool([this, settings = std::move(settings)] {
    std::lock_guard lock(mutex_);
    // The exchange clears the failure as it is thrown, so it hits one call only, and the refused
    // settings are not recorded.
    if (applyFailure_) std::rethrow_exception(std::exchange(applyFailure_, nullptr));
    applied_.push_back(settings);
  });
}

async::Task<> ScannerKit::StartScanningAsync(bool option) {
  return async::RunOnThreadPool([this, option] {
    {
      std::lock_guard lock(mutex_);
      startOptions_.push_back(option);
      // A failed start still has its option recorded, but scanning_ is unchanged and queue_ keeps
      // its entries for the next start.
      if (startFailure_) std::rethrow_exception(std::exchange(startFailure_, nullptr));
      scanning_ = true;
      // Appended behind what an earlier start left in ready_, so older entries are raised first.
      std::move(queue_.begin(), queue_.end(), std::back_inserter(ready_));
      queue_.clear();
    }
    async::ThreadPool::Shared().Post([this] { RaiseQueued(); });
  });
}

void ScannerKit::StopScanning() {
  std::lock_guard lock(mutex_);
  ++stopCalls_;
  scanning_ = false;
}

bool ScannerKit::IsScanning() const { return core::ReadLocked(mutex_, scanning_); }

void ScannerKit::EnqueueScan(std::vector<std::string> codes) {
  Enqueue(Entry{false, std::move(codes)});
}

void ScannerKit::EnqueueUserLeaving() { Enqueue(Entry{true, {}}); }

void ScannerKit::Enqueue(Entry entry) {
  {
    std::lock_guard lock(mutex_);
    if (!scanning_) {
      queue_.push_back(std::move(entry));
      return;
    }
    ready_.push_back(std::move(entry));
  }
  async::ThreadPool::Shared().Post([this] { RaiseQueued(); });
}

void ScannerKit::RaiseQueued() {
  {
    // One drainer at a time keeps the events in queue order.
    std::lock_guard lock(mutex_);
    // Leaving is enough: the running drain checks ready_ again under this lock before it ends, and
    // so finds the new entry.
    if (raising_) return;
    raising_ = true;
  }
  while (true) {
    Entry entry;
    {
      std::lock_guard lock(mutex_);
      if (ready_.empty()) {
        // Cleared under the same lock that saw ready_ empty. Were the two apart, an entry added
        // between them could have its own drain turned away and stay unraised.
        raising_ = false;
        return;
      }
      entry = std::move(ready_.front());
      ready_.pop_front();
      // Set before the event is raised, so a cancel handler already finds IsScanning false.
      if (entry.userLeaves) scanning_ = false;
    }
    if (entry.userLeaves) {
      didCancel_.Raise(ScanCancelledArgs{});
      continue;
    }
    ScanData data;
    data.Picker = this;
    for (std::string& code : entry.codes)
      data.NewlyRecognizedCodes.push_back(ScannedCode{std::move(code)});
    didScan_.Raise(data);
  }
}

void ScannerKit::FailNextApplySettings(std::exception_ptr error) {
  core::WriteLocked(mutex_, applyFailure_, std::move(error));
}

void ScannerKit::FailNextStart(std::exception_ptr error) {
  core::WriteLocked(mutex_, startFailure_, std::move(error));
}

std::vector<ScanSettings> ScannerKit::AppliedSettings() const {
  return core::ReadLocked(mutex_, applied_);
}

std::vector<bool> ScannerKit::StartOptions() const {
  return core::ReadLocked(mutex_, startOptions_);
}

int ScannerKit::StopCalls() const { return core::ReadLocked(mutex_, stopCalls_); }

// The flag raising_ is left alone, as a drain under way clears it itself once it finds ready_
// empty.
void ScannerKit::Reset() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  ready_.clear();
  applyFailure_ = nullptr;
  startFailure_ = nullptr;
  applied_.clear();
  startOptions_.clear();
  stopCalls_ = 0;
  scanning_ = false;
}

}  // namespace platform::ios
