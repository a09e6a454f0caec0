/*
 * A mutex guards the list and flag, but handles are disposed outside it, so a disposal that calls
 * back here cannot deadlock.
 */
#include "platform/rx/CompositeDisposable.h"

#include <utility>

namespace platform::rx {

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(Disposable disposable) {
  {
    std::lock_guard lock(mutex_);
    if (!disposed_) {
      items_.push_back(std::move(disposable));
      return;
    }
  }
  disposable.Dispose();
}

void CompositeDisposable::Dispose() {
  std::vector<Disposable> items;
  {
    std::lock_guard lock(mutex_);
    disposed_ = true;
    // Leaves the list empty, so a second Dispose finds nothing.
    items.swap(items_);
  }
  for (const Disposable& item : items) item.Dispose();
}

bool CompositeDisposable::IsDisposed() const {
  std::lock_guard lock(mutex_);
  return disposed_;
}

}  // namespace platform::rx
