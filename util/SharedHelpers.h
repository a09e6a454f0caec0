#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/ApiError.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// What every screen shares: the orderings of the entity lists and the one reaction to a failed
// command.
class SharedHelpers {
 public:
  static constexpr std::string_view HandleErrorLogText = "A command failed.";
  static constexpr std::string_view SignInSwitchLogText = "The sign-in page could not be shown.";

  SharedHelpers() = delete;

  // Compares one member of the two records, negative, zero or positive; absent values first:
  //   0 OptionalNumber1, 1 Ref7 (the subject label, in the culture's order), 2 the date of Ref8
  //   (newest first, absent last), 3 Kind by number, 4 OptionalNumber2, 5 Date1, 6 Date6, 7 Date9,
  //   8 Date10, 9 Date11, 10 Date8. Any other mode gives 0.
  static int CompareRecords(const MainEntityRecord& a, const MainEntityRecord& b, int mode);

  // On any thread, for any error or none; never throws. When the server refused the user (a
  // reply of status 401, or an AuthenticationError, anywhere in the chain of inner errors) the
  // switch to the sign-in page is posted to the main thread; any other error is logged with its
  // type and message and the loading overlay is hidden.
  static void HandleError(std::exception_ptr error) noexcept;
  // Whether the server refused the user, as HandleError tells: a reply of status 401 or an
  // AuthenticationError anywhere in the chain of inner errors.
  static bool IsRefusedUser(std::exception_ptr error) noexcept;
  // Whether a failure comes from the app's end, so that what would answer it only logs it: the
  // end has begun (platform::async::ProcessEnd), or a RequestCanceledError lies anywhere in the
  // chain of inner errors. Once the end has begun it holds for any error or none.
  static bool ComesFromTheAppsEnd(std::exception_ptr error) noexcept;
  // Main thread only. Makes a new sign-in page, inside a navigation page, the main page, unless
  // the sign-in page already shows. Without an application, a main page or a registered
  // IAppPages it logs an error and switches nothing.
  static void ShowSignInPage();
  // The message of the server's error reply; none for a body that is empty, is not such a reply
  // or has no message.
  static std::optional<std::string> ServerErrorText(const platform::net::ApiError& error);
};

}  // namespace velkaro
