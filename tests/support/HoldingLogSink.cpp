/*
 * Forwards each line first, so a held line is already in the next sink.
 */
#include "tests/support/HoldingLogSink.h"

#include <chrono>
#include <utility>

namespace velkaro::testing {

HoldingLogSink::HoldingLogSink(std::shared_ptr<platform::locator::ILogSink> next, Choice hold)
    : next_(std::move(next)), hold_(std::move(hold)) {}

HoldingLogSink::~HoldingLogSink() { Release(); }

void HoldingLogSink::Write(const platform::locator::LogRecord& record) {
  next_->Write(record);
  std::unique_lock lock(mutex_);
  if (!hold_(record)) return;
  held_ = true;
  changed_.notify_all();
  // Waiting gives up the mutex, which lets WaitUntilHeld and Release take it. Since released_
  // stays set, lines picked later pass without a stop.
  changed_.wait(lock, [&] { return released_; });
}

bool HoldingLogSink::WaitUntilHeld() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return held_; });
}

void HoldingLogSink::Release() {
  std::lock_guard lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

}  // namespace velkaro::testing
