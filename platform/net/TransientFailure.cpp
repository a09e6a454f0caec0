/*
 * Classifies a stored exception by rethrowing it and catching by type; among error replies 503 and
 * 429 count as transient, 404 does not.
 */
#include "platform/net/TransientFailure.h"

#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"

namespace platform::net {

bool IsTransientFailure(const std::exception_ptr& failure) {
  // Rethrowing a null exception_ptr is undefined, so it is answered first.
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const HttpRequestError&) {
    return true;
  } catch (const HttpTimeoutError&) {
    return true;
  } catch (const ApiError& error) {
    const int status = error.StatusCode();
    return status >= 500 || status == 408 || status == 429;
  } catch (...) {
    return false;
  }
}

}  // namespace platform::net
