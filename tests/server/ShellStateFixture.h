#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro::test {

// The names of the entries the service keeps in the protected store.
inline const std::string kUser(ShellStateService::UserNameEntry);
inline const std::string kPassword(ShellStateService::PasswordEntry);
inline const std::string kToken(ShellStateService::TokenEntry);
inline const std::string kWorkspace(ShellStateService::WorkspaceEntry);

// A development server and the app's own shell state over the object cache's secure store,
// whose four entries every test starts without.
class ShellStateFixture : public testing::DevServerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new service over the same stores and tokenClients, restored.
  std::shared_ptr<ShellStateService> Restarted() const;
  // The authenticated server client whose tokens come from the service.
  std::shared_ptr<IServerApi> ServiceApi();
  // The first workspace the server serves.
  WorkspaceInfo ServedWorkspace();
  void SignIn();

  // Waits for the task: empty when it succeeds, else the type names of its failure and of each
  // inner error, joined by " > ".
  template <class T>
  static std::string FailureChain(const platform::async::Task<T>& task) {
    try {
      platform::async::Wait(task);
      return {};
    } catch (...) {
      return Chain(std::current_exception());
    }
  }
  static std::string Chain(std::exception_ptr error);

  // Which of the four entries the secure store holds, in the order of their declaration.
  static std::vector<std::string> StoredEntries();
  static void RemoveEntries();

  // The fixture's token client provider unless a test replaces it.
  std::shared_ptr<IAuxApiClientProvider> tokenClients;
  std::shared_ptr<ShellStateService> service;

 private:
  std::shared_ptr<ServerApiClientProvider> serviceProvider_;
};

}  // namespace velkaro::test
