/*
 * Gives each test a development server and a shell state service that starts with nothing stored.
 * Setup clears the secure entries, starts the server and only then builds the service, which reads
 * those entries as it becomes ready. The helpers wait for their tasks, so tests read as plain
 * sequences.
 */
#include "tests/server/ShellStateFixture.h"

#include <boost/json/value.hpp>

#include <string_view>

#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "settings/AppObjectCache.h"

namespace velkaro::test {

using platform::async::Wait;

namespace {

constexpr std::string_view kEntries[] = {
    ShellStateService::UserNameEntry, ShellStateService::PasswordEntry,
    ShellStateService::TokenEntry, ShellStateService::WorkspaceEntry};

}  // namespace

void ShellStateFixture::SetUp() {
  RemoveEntries();
  DevServerFixture::SetUp();
  tokenClients = auxProvider;
  service = Restarted();
}

void ShellStateFixture::TearDown() {
  // The provider was built from the service, so it goes first; the server goes last, after its
  // clients.
  serviceProvider_.reset();
  service.reset();
  tokenClients.reset();
  DevServerFixture::TearDown();
}

std::shared_ptr<ShellStateService> ShellStateFixture::Restarted() const {
  auto restarted = std::make_shared<ShellStateService>(tokenClients);
  // Waits until the stored state is restored, so callers never see a half-started service.
  Wait(restarted->Ready());
  return restarted;
}

std::shared_ptr<IServerApi> ShellStateFixture::ServiceApi() {
  // Built on the first call from the service of that moment and then kept until teardown.
  if (!serviceProvider_) {
    serviceProvider_ = std::make_shared<ServerApiClientProvider>(environment, service);
  }
  return Wait(serviceProvider_->GetClientAsync());
}

WorkspaceInfo ShellStateFixture::ServedWorkspace() {
  return Wait(Api()->Operation01()).Items.at(0);
}

void ShellStateFixture::SignIn() { Wait(service->SignInAsync(UserName, Password)); }

std::string ShellStateFixture::Chain(std::exception_ptr error) {
  std::string chain;
  while (error) {
    if (!chain.empty()) chain += " > ";
    chain += platform::core::DescribeCaught(error);
    try {
      // Rethrowing is the way to reach the typed error behind the pointer. Its inner error is the
      // next round's subject, and a null one ends the loop.
      std::rethrow_exception(error);
    } catch (const platform::core::Error& caught) {
      error = caught.Inner();
    } catch (...) {
      error = nullptr;
    }
  }
  return chain;
}

std::vector<std::string> ShellStateFixture::StoredEntries() {
  std::vector<std::string> stored;
  for (const std::string_view entry : kEntries) {
    try {
      // Read as plain JSON because only presence matters; a missing entry throws and is skipped.
      Wait(platform::cache::ObjectCache::Secure().Get<boost::json::value>(std::string(entry)));
      stored.emplace_back(entry);
    } catch (const platform::core::KeyNotFoundError&) {
    }
  }
  return stored;
}

void ShellStateFixture::RemoveEntries() {
  // Needed before the secure store is used, as this is the first step of setup.
  AppObjectCache::EnsureInitialized();
  Wait(platform::cache::ObjectCache::Secure().Invalidate(
      std::vector<std::string>(std::begin(kEntries), std::end(kEntries))));
}

}  // namespace velkaro::test
