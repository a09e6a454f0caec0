#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Error.h"
#include "platform/locator/LogManager.h"

namespace platform::locator {

// The process-wide service locator. A service is registered and resolved by exactly one type,
// an interface or a class; there is no lookup through base classes. A new locator, and one after
// Reset, holds only the process's LogManager.
class Locator final {
 public:
  Locator();
  ~Locator();
  Locator(const Locator&) = delete;
  Locator& operator=(const Locator&) = delete;

  static Locator& Current();

  // Every resolve of T returns this object. Replaces an earlier registration of T.
  template <class T>
  void RegisterConstant(std::shared_ptr<T> service) {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "register services by plain type");
    AddConstant(typeid(T), std::move(service));
  }

  // The factory runs at most once, on the first resolve of T, and that object is returned to
  // every later resolve. A factory that fails is run again by the next resolve. Replaces an
  // earlier registration of T; objects already made live on with their holders.
  template <class T>
  void RegisterLazy(std::function<std::shared_ptr<T>()> factory) {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "register services by plain type");
    if (!factory) throw core::ArgumentMissingError("factory");
    AddFactory(typeid(T),
               [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); });
  }

  // The service registered for T, or null when nothing is. A factory's failure reaches the
  // resolve that ran it; a factory that needs its own service fails with InvalidOperationError.
  template <class T>
  std::shared_ptr<T> GetService() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "resolve services by plain type");
    return std::static_pointer_cast<T>(Resolve(typeid(T)));
  }

  // The service registered for T; InvalidOperationError naming T when nothing is, or when its
  // factory made none.
  template <class T>
  std::shared_ptr<T> GetRequiredService() {
    std::shared_ptr<T> service = GetService<T>();
    if (!service) ThrowNotRegistered(typeid(T));
    return service;
  }

  // The logger of class T from the registered LogManager.
  template <class T>
  std::shared_ptr<Logger> GetLogger() {
    return Logs()->GetLogger<T>();
  }
  // The logger for code that belongs to no class.
  std::shared_ptr<Logger> GetDefaultLogger();

  // Forgets every registration; for tests.
  void Reset();

 private:
  struct Entry;

  [[noreturn]] static void ThrowNotRegistered(const std::type_info& type);
  void AddConstant(const std::type_info& type, std::shared_ptr<void> service);
  void AddFactory(const std::type_info& type, std::function<std::shared_ptr<void>()> factory);
  std::shared_ptr<void> Resolve(const std::type_info& type);
  std::shared_ptr<void> Create(const std::shared_ptr<Entry>& entry,
                               std::unique_lock<std::mutex>& lock);
  bool WaitWouldDeadlock(const Entry& entry, std::thread::id self) const;
  std::shared_ptr<LogManager> Logs();

  // Guards the table and the creation state of its entries; never held while a factory runs.
  std::mutex mutex_;
  std::condition_variable creationEnded_;
  std::unordered_map<std::type_index, std::shared_ptr<Entry>> entries_;
  // The entry each thread waits for, to find waits that would close a circle.
  std::unordered_map<std::thread::id, const Entry*> waiting_;
};

}  // namespace platform::locator
