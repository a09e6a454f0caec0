/*
 * Keeps loads from overlapping by means of three values under one mutex: whether a load runs,
 * whether a reload is wanted, and how many holds exist. Request and PostRequest note the wish, and
 * Leave or the last Release posts it once nothing stands in the way. Each load must call TryEnter
 * first, and Leave only if that returned true.
 */
#include "viewmodels/ReloadGate.h"

#include <utility>

#include "platform/rx/Schedulers.h"

namespace velkaro {

std::shared_ptr<ReloadGate> ReloadGate::Create(std::function<void()> reload) {
  return std::shared_ptr<ReloadGate>(new ReloadGate(std::move(reload)));
}

ReloadGate::ReloadGate(std::function<void()> reload) : reload_(std::move(reload)) {}

void ReloadGate::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
    if (running_ || holds_ > 0) return;
  }
  // A load that starts elsewhere meanwhile refuses this one and then reloads for it.
  reload_();
}

void ReloadGate::PostRequest() {
  {
    std::lock_guard lock(mutex_);
    if (running_ || holds_ > 0) {
      requested_ = true;
      return;
    }
  }
  Post();
}

ReloadGate::Hold::Hold(std::shared_ptr<ReloadGate> gate) : gate_(std::move(gate)) {
  std::lock_guard lock(gate_->mutex_);
  ++gate_->holds_;
}

ReloadGate::Hold::~Hold() { gate_->Release(); }

void ReloadGate::Release() {
  {
    std::lock_guard lock(mutex_);
    // The count drops first, whatever the other conditions say; with two holds the first release
    // leaves 1 and posts nothing.
    if (--holds_ > 0 || running_ || !requested_) return;
  }
  Post();
}

void ReloadGate::Post() {
  platform::rx::Schedulers::MainThread()->Schedule([weak = weak_from_this()] {
    if (const auto alive = weak.lock()) alive->Request();
  });
}

bool ReloadGate::TryEnter() {
  std::lock_guard lock(mutex_);
  if (running_) return false;
  running_ = true;
  requested_ = false;
  return true;
}

void ReloadGate::Leave() {
  bool requested = false;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
    requested = requested_ && holds_ == 0;
  }
  // Posted after the lock is released, because Request takes the same non-recursive mutex.
  if (requested) Post();
}

}  // namespace velkaro
