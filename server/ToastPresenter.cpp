/*
 * Passes the message on to the one shared dialog service and returns its handle unchanged.
 */
#include "server/ToastPresenter.h"

#include <utility>

#include "platform/dialogs/DialogService.h"

namespace velkaro {

platform::rx::Disposable ToastPresenter::ShowToast(std::string message) const {
  return platform::dialogs::DialogService::Instance().Toast(std::move(message));
}

}  // namespace velkaro
