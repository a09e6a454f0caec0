#pragma once

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/ios/app/ScanSettings.h"

namespace platform::ios {

class ScannerKit;

struct ScannedCode {
  std::string Data;
};

// One scan event: the codes this scan newly recognised, and the means to stop scanning.
struct ScanData {
  std::vector<ScannedCode> NewlyRecognizedCodes;
  ScannerKit* Picker = nullptr;
  void StopScanning() const;
};

// The user left the scanner without a code.
struct ScanCancelledArgs {};

// The barcode scanning kit's full-screen scanner. The simulated camera takes its scans from a
// script queue: when scanning starts, every entry queued until then is raised in order on a pool
// thread (never the main thread), as events the camera had already seen, also after a handler
// stopped the scanning; entries queued while scanning are raised at once, and entries queued
// while stopped wait for the next start. The kit records settings, start options and stop calls.
// As the process's end begins (ProcessEnd), the user leaves the scanner.
class ScannerKit {
 public:
  static ScannerKit& Shared();

  core::Event<ScanData>& DidScan() { return didScan_; }
  core::Event<ScanCancelledArgs>& DidCancel() { return didCancel_; }

  // A new settings object with the kit's defaults.
  ScanSettings DefaultScanSettings() const { return ScanSettings(); }
  async::Task<> ApplySettingsAsync(ScanSettings settings);
  async::Task<> StartScanningAsync(bool option);
  void StopScanning();
  bool IsScanning() const;

  // The script.
  void EnqueueScan(std::vector<std::string> codes);
  void EnqueueUserLeaving();
  void FailNextApplySettings(std::exception_ptr error);
  void FailNextStart(std::exception_ptr error);

  std::vector<ScanSettings> AppliedSettings() const;
  std::vector<bool> StartOptions() const;
  int StopCalls() const;
  // Forgets the script and the records; for tests and a new device.
  void Reset();

 private:
  ScannerKit() = default;
  struct Entry {
    bool userLeaves = false;
    std::vector<std::string> codes;
  };
  void Enqueue(Entry entry);
  void RaiseQueued();

  mutable std::mutex mutex_;
  core::Event<ScanData> didScan_;
  core::Event<ScanCancelledArgs> didCancel_;
  // Waiting for the next start.
  std::deque<Entry> queue_;
  // Taken by the start or queued while scanning: raised by the running drain.
  std::deque<Entry> ready_;
  std::exception_ptr applyFailure_;
  std::exception_ptr startFailure_;
  std::vector<ScanSettings> applied_;
  std::vector<bool> startOptions_;
  int stopCalls_ = 0;
  bool scanning_ = false;
  bool raising_ = false;
};

}  // namespace platform::ios
