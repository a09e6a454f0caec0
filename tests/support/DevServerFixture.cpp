/*
 * Builds a development server and the chain of clients that signs in to it, and takes them down
 * clients first. StartServer serves both SetUp and a restart within a test, so it begins by
 * dropping whatever is there.
 */
#include "tests/support/DevServerFixture.h"

#include "platform/async/Wait.h"

namespace velkaro::testing {

const platform::core::DateTime DevServerFixture::ReferenceTime(2024, 6, 3, 12, 0, 0, 0,
                                                               platform::core::DateTimeKind::Utc);

devserver::DevServerOptions DevServerFixture::DefaultOptions() {
  devserver::DevServerOptions options;
  options.Records = 50;
  options.ReferenceTime = ReferenceTime;
  options.Users.Add(std::string(UserName) + ":" + Password);
  return options;
}

void DevServerFixture::SetUp() { StartServer(ServerOptions()); }

void DevServerFixture::TearDown() {
  DropClients();
  server.reset();
}

void DevServerFixture::StartServer(devserver::DevServerOptions options) {
  DropClients();
  // The old server goes before the new one is made; on the first start the pointer is null and
  // this does nothing.
  server.reset();
  server = std::make_unique<devserver::DevServer>(std::move(options));
  // The certificate and the base URL come from the running server, and each provider takes objects
  // built before it, so this order is fixed.
  trusted.Trust(server->CaCertificatePem());
  environment = std::make_shared<FakeApiEnvironment>(server->BaseUrl());
  auxProvider = std::make_shared<AuxApiClientProvider>(environment);
  shellState = std::make_shared<TokenShellState>(auxProvider, UserName, Password);
  serverProvider = std::make_shared<ServerApiClientProvider>(environment, shellState);
}

void DevServerFixture::DropClients() {
  serverProvider.reset();
  shellState.reset();
  auxProvider.reset();
  environment.reset();
  // With their kept-alive connections closed, a server stops at once.
  trusted.DropConnections();
}

std::shared_ptr<IServerApi> DevServerFixture::Api() {
  return platform::async::Wait(serverProvider->GetClientAsync());
}

}  // namespace velkaro::testing
