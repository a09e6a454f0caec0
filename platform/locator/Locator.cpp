#include "platform/locator/Locator.h"

#include <fmt/format.h>

#include <optional>

#include "platform/core/TypeName.h"

namespace platform::locator {

struct Locator::Entry {
  explicit Entry(std::function<std::shared_ptr<void>()> factory) : factory(std::move(factory)) {}
  explicit Entry(std::shared_ptr<void> instance) : instance(std::move(instance)), created(true) {}

  std::function<std::shared_ptr<void>()> factory;
  std::shared_ptr<void> instance;
  bool created = false;
  // The thread running the factory right now.
  std::optional<std::thread::id> creator;
};

Locator::Locator() { AddConstant(typeid(LogManager), LogManager::Instance()); }

Locator::~Locator() = default;

Locator& Locator::Current() {
  // Never destroyed: pool threads may still resolve while the process exits.
  static Locator* const current = new Locator();
  return *current;
}

std::shared_ptr<Logger> Locator::GetDefaultLogger() { return Logs()->DefaultLogger(); }

void Locator::Reset() {
  {
    const std::lock_guard lock(mutex_);
    entries_.clear();
  }
  AddConstant(typeid(LogManager), LogManager::Instance());
}

void Locator::AddConstant(const std::type_info& type, std::shared_ptr<void> service) {
  auto entry = std::make_shared<Entry>(std::move(service));
  const std::lock_guard lock(mutex_);
  entries_.insert_or_assign(std::type_index(type), std::move(entry));
}

void Locator::AddFactory(const std::type_info& type,
                         std::function<std::shared_ptr<void>()> factory) {
  auto entry = std::make_shared<Entry>(std::move(factory));
  const std::lock_guard lock(mutex_);
  entries_.insert_or_assign(std::type_index(type), std::move(entry));
}

void Locator::ThrowNotRegistered(const std::type_info& type) {
  throw core::InvalidOperationError("No service is registered for " + core::DemangledName(type) +
                                    ".");
}

std::shared_ptr<void> Locator::Resolve(const std::type_info& type) {
  std::unique_lock lock(mutex_);
  const auto found = entries_.find(type);
  if (found == entries_.end()) return nullptr;
  // Held on to, so a registration replaced meanwhile still completes for those who asked.
  const std::shared_ptr<Entry> entry = found->second;
  const auto self = std::this_thread::get_id();
  while (!entry->created && entry->creator) {
    if (WaitWouldDeadlock(*entry, self)) {
      throw core::InvalidOperationError(
          fmt::format("Resolving {} would wait for itself: a factory needs its own service, "
                      "directly or through the services it resolves.",
                      core::DemangledName(type)));
    }
    waiting_[self] = entry.get();
    creationEnded_.wait(lock);
    waiting_.erase(self);
  }
  if (entry->created) return entry->instance;
  return Create(entry, lock);
}

std::shared_ptr<void> Locator::Create(const std::shared_ptr<Entry>& entry,
                                      std::unique_lock<std::mutex>& lock) {
  entry->creator = std::this_thread::get_id();
  lock.unlock();
  std::shared_ptr<void> instance;
  try {
    instance = entry->factory();
  } catch (...) {
    // Not remembered: the next resolve, or one waiting now, runs the factory again.
    lock.lock();
    entry->creator.reset();
    creationEnded_.notify_all();
    throw;
  }
  lock.lock();
  entry->instance = instance;
  entry->created = true;
  entry->creator.reset();
  // What the factory captured is no longer needed.
  entry->factory = nullptr;
  creationEnded_.notify_all();
  return instance;
}

bool Locator::WaitWouldDeadlock(const Entry& entry, std::thread::id self) const {
  // Follow creator -> entry it waits for -> its creator ...; reaching this thread closes a circle.
  const Entry* next = &entry;
  for (std::size_t step = 0; step <= waiting_.size(); ++step) {
    if (!next->creator) return false;
    if (*next->creator == self) return true;
    const auto waits = waiting_.find(*next->creator);
    if (waits == waiting_.end()) return false;
    next = waits->second;
  }
  return false;
}

std::shared_ptr<LogManager> Locator::Logs() {
  // A null registration must not leave classes without their loggers.
  auto manager = GetService<LogManager>();
  return manager ? manager : LogManager::Instance();
}

}  // namespace platform::locator
