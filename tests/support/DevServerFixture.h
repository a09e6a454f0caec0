#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/DateTime.h"
#include "server/AuxApiClientProvider.h"
#include "server/ServerApiClientProvider.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TokenShellState.h"
#include "tests/support/TrustedServers.h"
#include "tools/devserver/DevServer.h"

namespace velkaro::testing {

// A development server in this process on an ephemeral port, trusted by the process-wide
// transport, with the app's real client providers pointed at it through a fake environment and
// signed in as its user.
class DevServerFixture : public ::testing::Test {
 protected:
  static constexpr const char* UserName = "tester";
  static constexpr const char* Password = "correct horse";
  static const platform::core::DateTime ReferenceTime;

  // 50 records of seed 1 at ReferenceTime.
  static devserver::DevServerOptions DefaultOptions();
  // What SetUp starts the server with; DefaultOptions unless a fixture says otherwise.
  virtual devserver::DevServerOptions ServerOptions() const { return DefaultOptions(); }

  void SetUp() override;
  void TearDown() override;
  // Replaces the server and the clients, which sign in anew.
  void StartServer(devserver::DevServerOptions options);
  // The authenticated client, as the app gets it.
  std::shared_ptr<IServerApi> Api();
  // Clients of tests that are gone, and their connections, with them.
  void DropClients();

  TrustedServers trusted;
  std::unique_ptr<devserver::DevServer> server;
  std::shared_ptr<FakeApiEnvironment> environment;
  std::shared_ptr<AuxApiClientProvider> auxProvider;
  std::shared_ptr<TokenShellState> shellState;
  std::shared_ptr<ServerApiClientProvider> serverProvider;
};

}  // namespace velkaro::testing
