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
    if (running_) return;
  }
  // A load that starts elsewhere meanwhile refuses this one and then reloads for it.
  reload_();
}

void ReloadGate::PostRequest() {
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
    requested = requested_;
  }
  if (requested) PostRequest();
}

}  // namespace velkaro
