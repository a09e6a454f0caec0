/*
 * Keeps the state of overlays, toasts and sheets behind one mutex. Showing and hiding requests are
 * posted to the main loop and change the state there, while the methods that answer for the user
 * act at once and the getters return copies taken under the lock. Toasts move through a chain:
 * Toast appends an entry, ShowNextToast shows it and starts its timer, and HideToast marks it
 * hidden and calls ShowNextToast again.
 */
#include "platform/dialogs/DialogService.h"

#include <algorithm>

#include "platform/async/MainLoop.h"
#include "platform/async/MainThread.h"

namespace platform::dialogs {

namespace {

void OnMain(std::function<void()> action) { async::MainLoop::Instance().Post(std::move(action)); }

}  // namespace

DialogService& DialogService::Instance() {
  static DialogService dialogs;
  return dialogs;
}

rx::Disposable DialogService::ShowLoading(std::optional<std::string> title,
                                          std::function<void()> onCancel, bool show,
                                          MaskType mask) {
  uint64_t id = 0;
  {
    // The id is drawn before posting because the returned handle needs it at once. Ids start at 1,
    // leaving 0 in loadingId_ to mean no overlay.
    std::lock_guard lock(mutex_);
    id = nextId_++;
  }
  // With show false nothing is posted, and the handle's id never becomes the current one, so
  // disposing it changes nothing.
  if (show) {
    OnMain([this, id, title = std::move(title), onCancel = std::move(onCancel), mask]() mutable {
      std::lock_guard lock(mutex_);
      loadingId_ = id;
      loading_ = LoadingState{std::move(title), mask, static_cast<bool>(onCancel)};
      onCancel_ = std::move(onCancel);
    });
  }
  return rx::Disposable([this, id] { OnMain([this, id] { HideLoadingIf(id); }); });
}

void DialogService::HideLoading() {
  OnMain([this] {
    std::lock_guard lock(mutex_);
    loading_.reset();
    onCancel_ = nullptr;
    loadingId_ = 0;
  });
}

void DialogService::HideLoadingIf(uint64_t id) {
  std::lock_guard lock(mutex_);
  // If overlay 2 has replaced overlay 1, disposing the handle of 1 finds 2 here and leaves the
  // newer overlay up.
  if (loadingId_ != id) return;
  loading_.reset();
  onCancel_ = nullptr;
  loadingId_ = 0;
}

rx::Disposable DialogService::Toast(std::string text, std::optional<core::TimeSpan> duration) {
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
  }
  OnMain([this, id, text = std::move(text), duration] {
    {
      std::lock_guard lock(mutex_);
      toasts_.push_back(
          Toasting{id, ToastState{text, duration.value_or(kDefaultToastDuration)}, {}});
    }
    // Called after the lock's block has ended, since ShowNextToast locks the same non-recursive
    // mutex.
    ShowNextToast();
  });
  return rx::Disposable([this, id] { OnMain([this, id] { HideToast(id); }); });
}

void DialogService::HideToast(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(toasts_.begin(), toasts_.end(),
                              [id](const Toasting& toast) { return toast.Id == id; });
    // Both the timer and the handle can ask to hide a toast; the second request stops here. A
    // toast hidden while still waiting keeps Shown false and is skipped by ShowNextToast.
    if (found == toasts_.end() || found->State.Hidden) return;
    found->State.Hidden = true;
    found->Timer.Cancel();
  }
  ShowNextToast();
}

void DialogService::ShowNextToast() {
  std::lock_guard lock(mutex_);
  const bool showing = std::any_of(toasts_.begin(), toasts_.end(), [](const Toasting& toast) {
    return toast.State.Shown && !toast.State.Hidden;
  });
  if (showing) return;
  auto next = std::find_if(toasts_.begin(), toasts_.end(), [](const Toasting& toast) {
    return !toast.State.Shown && !toast.State.Hidden;
  });
  if (next == toasts_.end()) return;
  next->State.Shown = true;
  const uint64_t id = next->Id;
  // The timer starts when the toast is shown, so time spent in the queue does not shorten its
  // duration.
  next->Timer =
      async::MainLoop::Instance().PostAfter(next->State.Duration, [this, id] { HideToast(id); });
}

void DialogService::ActionSheet(ActionSheetConfig config) {
  OnMain([this, config = std::move(config)]() mutable {
    std::lock_guard lock(mutex_);
    sheet_ = std::move(config);
  });
}

std::optional<LoadingState> DialogService::Loading() const {
  std::lock_guard lock(mutex_);
  return loading_;
}

std::vector<ToastState> DialogService::Toasts() const {
  std::lock_guard lock(mutex_);
  std::vector<ToastState> toasts;
  for (const Toasting& toast : toasts_) toasts.push_back(toast.State);
  return toasts;
}

std::optional<SheetState> DialogService::Sheet() const {
  std::lock_guard lock(mutex_);
  if (!sheet_) return std::nullopt;
  SheetState state{sheet_->Title(), sheet_->Cancel(), {}, {}, sheet_->UseBottomSheet()};
  for (const auto& option : sheet_->Options()) {
    // Options and Icons are filled in parallel: the same index refers to the same option, with an
    // empty string where it has no icon.
    state.Options.push_back(option.Text);
    state.Icons.push_back(option.Icon);
  }
  return state;
}

bool DialogService::ChooseSheetOption(const std::string& text) {
  async::AssertMainThread("DialogService::ChooseSheetOption");
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    if (!sheet_) return false;
    // Checked before the options, so an option with the same text as the cancel entry is not
    // reached.
    if (text == sheet_->Cancel()) {
      sheet_.reset();
      return true;
    }
    const auto& options = sheet_->Options();
    auto found = std::find_if(options.begin(), options.end(),
                              [&](const ActionSheetOption& option) { return option.Text == text; });
    if (found == options.end()) return false;
    // Copied out before the reset below destroys the option that owns it.
    action = found->Action;
    sheet_.reset();
  }
  // The sheet has closed before the action runs.
  if (action) OnMain(std::move(action));
  return true;
}

bool DialogService::CancelSheet() { return CloseSheet(); }

bool DialogService::DismissSheet() { return CloseSheet(); }

bool DialogService::CloseSheet() {
  async::AssertMainThread("DialogService::CloseSheet");
  std::lock_guard lock(mutex_);
  if (!sheet_) return false;
  sheet_.reset();
  return true;
}

bool DialogService::CancelLoading() {
  async::AssertMainThread("DialogService::CancelLoading");
  std::function<void()> onCancel;
  {
    std::lock_guard lock(mutex_);
    // An overlay shown without a cancel callback cannot be cancelled and stays up.
    if (!loading_ || !onCancel_) return false;
    onCancel = std::move(onCancel_);
    loading_.reset();
    loadingId_ = 0;
  }
  // Runs after the lock is released, so the callback can call back into this service without
  // deadlocking on the mutex.
  onCancel();
  return true;
}

// Acts at once on the calling thread instead of posting. nextId_ keeps counting, so a handle from
// before the reset cannot match a later overlay or toast.
void DialogService::Reset() {
  std::lock_guard lock(mutex_);
  loading_.reset();
  onCancel_ = nullptr;
  loadingId_ = 0;
  for (Toasting& toast : toasts_) toast.Timer.Cancel();
  toasts_.clear();
  sheet_.reset();
}

}  // namespace platform::dialogs
