#include "util/BarcodeScanner.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Connection.h"
#include "platform/ios/app/ScanSettings.h"
#include "platform/ios/app/ScannerKit.h"

namespace velkaro {

using platform::ios::ScanData;
using platform::ios::ScannerKit;

namespace {

// One call: the kit's scanner, the call's completion and its handlers, kept until the handlers
// have been removed.
struct ScanContext : std::enable_shared_from_this<ScanContext> {
  ScannerKit& Picker = ScannerKit::Shared();
  platform::async::TaskCompletionSource<std::string> Completion;
  platform::core::Connection Scanned;
  platform::core::Connection Cancelled;

  void Subscribe() {
    Scanned = Picker.DidScan().Subscribe(
        [self = shared_from_this()](const ScanData& data) { self->OnCodeScanned(data); });
    // Leaving without a code would otherwise keep the call pending for good.
    Cancelled = Picker.DidCancel().Subscribe(
        [self = shared_from_this()](const auto&) { self->Completion.TrySetResult(std::string()); });
  }

  // Posted: the call may end inside the kit raise that completes it.
  void PostUnsubscribe() {
    platform::async::MainLoop::Instance().Post([self = shared_from_this()] {
      self->Scanned.Disconnect();
      self->Cancelled.Disconnect();
    });
  }

  void OnCodeScanned(const ScanData& data) {
    if (data.NewlyRecognizedCodes.empty()) return;
    // Stopped before completing, so a caller that scans again at once keeps its own scan.
    data.StopScanning();
    Completion.TrySetResult(data.NewlyRecognizedCodes.front().Data);
  }
};

}  // namespace

platform::async::Task<std::string> BarcodeScanner::ScanBarcodeAsync() {
  const auto context = std::make_shared<ScanContext>();
  context->Subscribe();
  std::optional<std::string> code;
  std::exception_ptr failure;
  try {
    platform::ios::ScanSettings settings = context->Picker.DefaultScanSettings();
    settings.EnableSymbology(platform::ios::Symbology::Code128, true);
    settings.EnableSymbology(platform::ios::Symbology::DataMatrix, true);
    co_await context->Picker.ApplySettingsAsync(std::move(settings)).ResumeOffMain();
    co_await context->Picker.StartScanningAsync(false).ResumeOffMain();
    code = co_await context->Completion.GetTask().ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  // Also after a failed apply: a handler left behind would stop every later call's scanning.
  context->PostUnsubscribe();
  if (failure) std::rethrow_exception(failure);
  co_return std::move(*code);
}

}  // namespace velkaro
