#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/Gated.h"
#include "platform/async/Task.h"

namespace velkaro {

// Gives each key of a store one turn at a time, held across every await of the work that holds
// it, for the writes of the key and for copies into the store of a value read elsewhere. It counts
// the writes that ended, so that a copy can tell at its turn whether a write of its key ended
// since it began reading: its value is then older than what the store holds. A key nobody holds
// is forgotten.
class KeyWriteGate {
  struct Slot {
    platform::async::AsyncSemaphore Turn{1, 1};
    std::atomic<uint64_t> EndedWrites{0};
  };

 public:
  // Taken before the first read of a value that a copy may write.
  class Watch {
   private:
    friend class KeyWriteGate;
    explicit Watch(std::shared_ptr<Slot> slot);

    std::shared_ptr<Slot> slot_;
    uint64_t seenWrites_;
  };

  KeyWriteGate();

  // Runs write at the key's turn. It counts as a write however it ends, since a failed one may
  // have changed the store in part.
  platform::async::Task<> WriteAsync(const std::string& key,
                                     std::function<platform::async::Task<>()> write);

  Watch StartWatch(const std::string& key);

  // Runs copy at the watched key's turn, told whether a write of the key ended since the watch
  // was taken; the copy does not count as a write.
  template <class T>
  static platform::async::Task<T> CopyAsync(
      const Watch& watch, std::function<platform::async::Task<T>(bool overtaken)> copy) {
    std::shared_ptr<Slot> slot = watch.slot_;
    const uint64_t seen = watch.seenWrites_;
    return platform::async::RunGated<T>(TurnOf(slot), [slot, seen, copy = std::move(copy)] {
      return copy(slot->EndedWrites.load() != seen);
    });
  }

 private:
  struct Slots;

  // The slot's turn, keeping the slot alive with it.
  static std::shared_ptr<platform::async::AsyncSemaphore> TurnOf(
      const std::shared_ptr<Slot>& slot) {
    return {slot, &slot->Turn};
  }
  std::shared_ptr<Slot> SlotOf(const std::string& key);
  // The write, counted once it ended, while the turn is still held.
  static platform::async::Task<> CountedWrite(std::shared_ptr<Slot> slot,
                                              std::function<platform::async::Task<>()> write);

  // Shared with the slots, which forget their key when the last holder lets go of them.
  std::shared_ptr<Slots> slots_;
};

}  // namespace velkaro
