/*
 * Queues the writes of each key on a slot that WriteAsync and StartWatch find or create. The map
 * refers to slots weakly; watches and gated work own them, and the last owner's release clears the
 * map entry. A watch remembers the slot's count of ended writes, which a later copy compares with
 * the current one.
 */
#include "settings/KeyWriteGate.h"

#include <exception>
#include <utility>

namespace velkaro {

namespace {

using platform::async::Task;

}  // namespace

struct KeyWriteGate::Slots {
  std::mutex Mutex;
  std::map<std::string, std::weak_ptr<Slot>, std::less<>> ByKey;

  void Forget(const std::string& key) {
    std::lock_guard lock(Mutex);
    // A holder that came after the last one let go may have made the key a new slot already.
    const auto found = ByKey.find(key);
    if (found != ByKey.end() && found->second.expired()) ByKey.erase(found);
  }
};

KeyWriteGate::Watch::Watch(std::shared_ptr<Slot> slot)
    : slot_(std::move(slot)), seenWrites_(slot_->EndedWrites.load()) {}

KeyWriteGate::KeyWriteGate() : slots_(std::make_shared<Slots>()) {}

std::shared_ptr<KeyWriteGate::Slot> KeyWriteGate::SlotOf(const std::string& key) {
  std::lock_guard lock(slots_->Mutex);
  // A new key and an expired one look alike here: either entry locks to null and gets a fresh
  // slot.
  std::weak_ptr<Slot>& entry = slots_->ByKey[key];
  if (std::shared_ptr<Slot> slot = entry.lock()) return slot;
  std::shared_ptr<Slot> slot(new Slot, [owner = std::weak_ptr<Slots>(slots_), key](Slot* gone) {
    delete gone;
    // The slot may outlive the gate; the map is then gone and there is nothing to forget.
    if (const std::shared_ptr<Slots> slots = owner.lock()) slots->Forget(key);
  });
  entry = slot;
  return slot;
}

Task<> KeyWriteGate::WriteAsync(const std::string& key, std::function<Task<>()> write) {
  std::shared_ptr<Slot> slot = SlotOf(key);
  return platform::async::RunGated<void>(
      TurnOf(slot), [slot, write = std::move(write)] { return CountedWrite(slot, write); });
}

Task<> KeyWriteGate::CountedWrite(std::shared_ptr<Slot> slot, std::function<Task<>()> write) {
  std::exception_ptr failure;
  try {
    co_await write().ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  // Counted before the rethrow, so failures count too: a watch that saw 4 finds 5 after one failed
  // write.
  ++slot->EndedWrites;
  if (failure) std::rethrow_exception(failure);
}

KeyWriteGate::Watch KeyWriteGate::StartWatch(const std::string& key) { return Watch(SlotOf(key)); }

}  // namespace velkaro
