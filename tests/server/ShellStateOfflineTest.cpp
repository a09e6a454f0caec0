/*
 * Checks how signing out behaves once the server is gone. The test signs in and starts a workspace
 * while the server still runs, adds handlers whose work calls the server, and then takes it down.
 * SignOutAsync(false) must fail and leave everything in place; SignOutAsync(true) must then finish
 * on the same service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "server/ShellStateService.h"
#include "tests/server/ShellStateFixture.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;

class ShellStateOfflineTest : public ShellStateFixture {};

// Handler work that needs the server fails while it is gone and keeps the user signed in; the
// local sign-out needs no server.
TEST_F(ShellStateOfflineTest, TheLocalSignOutWorksWithoutTheServer) {
  SignIn();
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
  const auto api = ServiceApi();
  // As the notification registration removes itself from the server.
  const auto unregister = [api](const DeferralEventArgs& args) {
    args.AddTask(api->Operation20(std::string("registration")));
  };
  const auto workspaceEnding = service->WorkspaceEnding().Subscribe(unregister);
  const auto signingOut = service->SigningOut().Subscribe(unregister);
  std::vector<std::string> raised;
  const auto ended = service->WorkspaceEnded().Subscribe(
      [&](const platform::core::EventArgs&) { raised.push_back("WorkspaceEnded"); });
  const auto failed = service->WorkspaceEndFailed().Subscribe(
      [&](const platform::core::EventArgs&) { raised.push_back("WorkspaceEndFailed"); });
  const auto signedOut = service->SignedOut().Subscribe(
      [&](const platform::core::EventArgs&) { raised.push_back("SignedOut"); });
  // A snapshot of the stored entries, compared again after the failed attempt.
  const std::vector<std::string> everything = StoredEntries();
  ASSERT_EQ(everything.size(), 4u);
  // Open connections are dropped as well, so no later request can travel over one that is still
  // alive.
  trusted.DropConnections();
  server.reset();

  EXPECT_EQ(FailureChain(service->SignOutAsync(false)),
            "platform::core::Error > platform::net::HttpRequestError");
  // The attempt stops at the workspace: its ending failed, so neither WorkspaceEnded nor SignedOut
  // may follow.
  EXPECT_EQ(raised, std::vector<std::string>{"WorkspaceEndFailed"});
  EXPECT_TRUE(service->HasCredentials());
  EXPECT_TRUE(service->HasWorkspace());
  EXPECT_EQ(StoredEntries(), everything);

  // Cleared so that the next comparison sees the second attempt alone.
  raised.clear();
  EXPECT_EQ(FailureChain(service->SignOutAsync(true)), "");
  // The order counts as well: the workspace ends before the user is signed out.
  EXPECT_EQ(raised, (std::vector<std::string>{"WorkspaceEnded", "SignedOut"}));
  EXPECT_FALSE(service->HasCredentials());
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_TRUE(StoredEntries().empty());
}

}  // namespace
}  // namespace velkaro::test
