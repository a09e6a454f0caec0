/*
 * Keeps entries in memory and lets a test make chosen operations fail or hold back reads. Tasks
 * are already complete when returned, except those of held reads, which wait for ReleaseReads. The
 * asynchronous calls are written to the journal, while Put and Find bypass both the journal and
 * the failures. One mutex guards the store's state; the journal has its own, as several stores may
 * share it.
 */
#include "FakeKeyValueStore.h"

#include <utility>

#include "platform/core/Error.h"

namespace velkaro::test {

using platform::async::Task;

void Journal::Add(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

// Returns a copy made under the lock, so the caller can go through it while other threads add
// lines.
std::vector<std::string> Journal::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void Journal::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

FakeKeyValueStore::FakeKeyValueStore(std::string name, std::shared_ptr<Journal> journal)
    : name_(std::move(name)), journal_(std::move(journal)) {}

// Called with mutex_ held, so the journal's lock is taken inside the store's. The journal never
// calls a store, which rules out a deadlock between the two.
void FakeKeyValueStore::Note(const char* operation, const std::string& key) {
  journal_->Add(name_ + " " + operation + " " + key);
}

Task<std::string> FakeKeyValueStore::GetTextAsync(std::string key) {
  std::unique_lock lock(mutex_);
  Note("get", key);
  // Comes after the note and before the hold, so a failing read still leaves its line and fails at
  // once even while reads are held.
  if (failing_.contains(Operation::Get)) {
    return Task<std::string>::FromError(platform::core::PlatformError(name_, "read failed"));
  }
  const auto found = entries_.find(key);
  if (holdReads_) {
    // The value is fixed now, so a later write to the key does not change what this read delivers.
    // A missing key is kept as no value and becomes an error on release.
    HeldRead read{key, found == entries_.end() ? std::nullopt : std::optional(found->second), {}};
    held_.push_back(read);
    return read.Source.GetTask();
  }
  if (found == entries_.end()) {
    return Task<std::string>::FromError(platform::core::KeyNotFoundError(key));
  }
  return Task<std::string>::FromResult(found->second);
}

Task<> FakeKeyValueStore::SetTextAsync(std::string key, std::string json) {
  std::lock_guard lock(mutex_);
  Note("set", key);
  // Returns before the entry is touched, so a failed write leaves the old value in place.
  if (failing_.contains(Operation::Set)) {
    return Task<>::FromError(platform::core::PlatformError(name_, "write failed"));
  }
  entries_[key] = std::move(json);
  return Task<>::Completed();
}

Task<> FakeKeyValueStore::RemoveAsync(std::string key) {
  std::lock_guard lock(mutex_);
  Note("remove", key);
  if (failing_.contains(Operation::Remove)) {
    return Task<>::FromError(platform::core::PlatformError(name_, "removal failed"));
  }
  // Erasing a key that is not there does nothing, so the removal still succeeds.
  entries_.erase(key);
  return Task<>::Completed();
}

void FakeKeyValueStore::Put(const std::string& key, std::string json) {
  std::lock_guard lock(mutex_);
  entries_[key] = std::move(json);
}

std::optional<std::string> FakeKeyValueStore::Find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

void FakeKeyValueStore::Fail(Operation operation) {
  std::lock_guard lock(mutex_);
  failing_.insert(operation);
}

void FakeKeyValueStore::HoldReads() {
  std::lock_guard lock(mutex_);
  holdReads_ = true;
}

void FakeKeyValueStore::ReleaseReads() {
  // The held reads are moved out under the lock and completed after it is released. Completing one
  // may run waiting code that calls this store again and needs the same mutex.
  decltype(held_) held;
  {
    std::lock_guard lock(mutex_);
    holdReads_ = false;
    held.swap(held_);
  }
  for (HeldRead& read : held) {
    if (read.Value) {
      read.Source.TrySetResult(*read.Value);
    } else {
      read.Source.TrySetError(std::make_exception_ptr(platform::core::KeyNotFoundError(read.Key)));
    }
  }
}

}  // namespace velkaro::test
