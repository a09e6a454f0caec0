#pragma once

#include <mutex>
#include <vector>

#include "platform/rx/Disposable.h"

namespace platform::rx {

// Holds the subscriptions of one owner and disposes them all when it is disposed or destroyed,
// so no callback outlives the owner. Added after disposal, a handle is disposed at once.
class CompositeDisposable {
 public:
  CompositeDisposable() = default;
  CompositeDisposable(const CompositeDisposable&) = delete;
  CompositeDisposable& operator=(const CompositeDisposable&) = delete;
  ~CompositeDisposable();

  void Add(Disposable disposable);
  void Dispose();
  bool IsDisposed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Disposable> items_;
  bool disposed_ = false;
};

}  // namespace platform::rx
