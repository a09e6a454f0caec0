#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/TimerHandle.h"
#include "platform/core/TimeSpan.h"
#include "platform/dialogs/ActionSheetConfig.h"
#include "platform/dialogs/DialogState.h"
#include "platform/rx/Disposable.h"

namespace platform::dialogs {

// The process-wide user-dialog service: a loading overlay, toasts and action sheets. Every call
// may come from any thread, returns at once and only posts its work to the main thread, so a
// caller never waits for the main thread (which may be blocked). There is one overlay slot: a
// new overlay replaces the shown one. Toasts queue and show one at a time.
class DialogService {
 public:
  static constexpr core::TimeSpan kDefaultToastDuration{3 * core::TimeSpan::TicksPerSecond};

  static DialogService& Instance();

  DialogService(const DialogService&) = delete;
  DialogService& operator=(const DialogService&) = delete;

  // Disposing the handle hides this overlay if it is still the one shown.
  rx::Disposable ShowLoading(std::optional<std::string> title = std::nullopt,
                             std::function<void()> onCancel = nullptr, bool show = true,
                             MaskType mask = MaskType::Default);
  // Hides whatever overlay is shown.
  void HideLoading();
  // Disposing the handle hides the toast, or takes it out of the queue.
  rx::Disposable Toast(std::string text, std::optional<core::TimeSpan> duration = std::nullopt);
  // Shows the sheet; an option's action runs on the main thread after the sheet has closed.
  void ActionSheet(ActionSheetConfig config);

  // State as the main thread last left it, for tests and the simulated device.
  std::optional<LoadingState> Loading() const;
  // Every toast so far, oldest first.
  std::vector<ToastState> Toasts() const;
  std::optional<SheetState> Sheet() const;

  // Answers on the main thread, as the user would. False when there is nothing to answer.
  // Choosing the cancel entry's text cancels.
  bool ChooseSheetOption(const std::string& text);
  bool CancelSheet();
  bool DismissSheet();
  bool CancelLoading();
  // Forgets all state; for tests.
  void Reset();

 private:
  struct Toasting {
    uint64_t Id;
    ToastState State;
    async::TimerHandle Timer;
  };

  DialogService() = default;

  void HideLoadingIf(uint64_t id);
  void HideToast(uint64_t id);
  void ShowNextToast();
  bool CloseSheet();

  mutable std::mutex mutex_;
  uint64_t nextId_ = 1;
  uint64_t loadingId_ = 0;
  std::optional<LoadingState> loading_;
  std::function<void()> onCancel_;
  // Every toast so far; the shown one is the first shown and not hidden.
  std::vector<Toasting> toasts_;
  std::optional<ActionSheetConfig> sheet_;
};

}  // namespace platform::dialogs
