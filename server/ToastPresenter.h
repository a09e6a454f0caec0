#pragma once

#include <string>

#include "platform/rx/Disposable.h"

namespace velkaro {

// Shows short messages that go away by themselves, through the dialog service.
class ToastPresenter {
 public:
  // Returns at once, from any thread; the message is shown as it stands for the dialog
  // service's default time. Disposing the handle hides the toast.
  platform::rx::Disposable ShowToast(std::string message) const;
};

}  // namespace velkaro
