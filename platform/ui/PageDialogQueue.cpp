#include "platform/ui/PageDialogQueue.h"

#include <algorithm>

#include "platform/async/MainThread.h"

namespace platform::ui {

PageDialogQueue& PageDialogQueue::Instance() {
  static PageDialogQueue queue;
  return queue;
}

void PageDialogQueue::Show(std::shared_ptr<PageDialog> dialog) {
  async::AssertMainThread("PageDialogQueue::Show");
  pending_.push_back(std::move(dialog));
}

std::shared_ptr<PageDialog> PageDialogQueue::Front() const {
  return pending_.empty() ? nullptr : pending_.front();
}

std::shared_ptr<PageDialog> PageDialogQueue::Remove(const PageDialog* dialog) {
  auto found = std::find_if(pending_.begin(), pending_.end(),
                            [dialog](const auto& pending) { return pending.get() == dialog; });
  if (found == pending_.end()) return nullptr;
  std::shared_ptr<PageDialog> removed = *found;
  pending_.erase(found);
  return removed;
}

}  // namespace platform::ui
