/*
 * Tests the server as a separate program: its flags, its output, its exit codes and a real sign-in
 * through the app's client providers. DevServerProgram starts it and supplies the URL and the CA
 * file, which must be trusted before the first request. Clients are released and connections
 * dropped before Stop, whose result is the exit code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/async/Wait.h"
#include "platform/ios/common/ChildProcess.h"
#include "server/AuxApiClientProvider.h"
#include "server/ServerApiClientProvider.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerProgram.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TokenShellState.h"
#include "tests/support/TrustedServers.h"

namespace velkaro::devserver::test {
namespace {

// Limits how long a refused start may take, so that a program which wrongly keeps serving cannot
// hang the test.
const platform::core::TimeSpan kPatience = platform::core::TimeSpan::FromSeconds(30);

// A file that cannot be opened gives empty text, not an error.
std::string Read(const std::string& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(ProgramTest, ServesUntilItIsToldToStop) {
  platform::ios::tests::TempFolder folder;
  const std::string credentials = folder.File("users");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it. It covers a comment line and a password with a space.
  std::ofstream(credentials) << "# the test's user\nann:opens sesame\n";
  // Port 0 lets the system choose a free port, so parallel runs do not collide; the port in use is
  // learnt from the URL.
  velkaro::testing::DevServerProgram program(
      VELKARO_DEVSERVER, {"--credentials", credentials, "--port", "0", "--records", "12",
                          "--ca-file", folder.File("out/ca.pem")});
  EXPECT_TRUE(program.Url().starts_with("https://127.0.0.1:"));
  EXPECT_EQ(program.CaFile(), folder.File("out/ca.pem"));

  velkaro::testing::TrustedServers trusted;
  // The program writes its CA certificate to the file, and this process needs it to accept the
  // HTTPS connection.
  trusted.Trust(Read(program.CaFile()));
  {
    const auto environment = std::make_shared<velkaro::testing::FakeApiEnvironment>(program.Url());
    const auto provider = std::make_shared<ServerApiClientProvider>(
        environment,
        std::make_shared<velkaro::testing::TokenShellState>(
            std::make_shared<AuxApiClientProvider>(environment), "ann", "opens sesame"));
    const auto api = platform::async::Wait(provider->GetClientAsync());
    // The total matches the --records flag, which shows that the flag reached the data.
    EXPECT_EQ(platform::async::Wait(api->Operation02(1, 100)).TotalCount, 12);
  }
  // The block above has already released the client and its providers.
  trusted.DropConnections();
  EXPECT_EQ(program.Stop(), 0);
}

TEST(ProgramTest, TheDemoAccountSignsInToTheDataSetOfAFixedSeed) {
  platform::ios::tests::TempFolder folder;
  // The account comes from the file behind VELKARO_DEMO_ACCOUNT, so the name and password below
  // have to change together with that file.
  velkaro::testing::DevServerProgram program(
      VELKARO_DEVSERVER, {"--credentials", VELKARO_DEMO_ACCOUNT, "--port", "0", "--seed", "7",
                          "--ca-file", folder.File("ca.pem")});
  velkaro::testing::TrustedServers trusted;
  trusted.Trust(Read(program.CaFile()));
  {
    const auto environment = std::make_shared<velkaro::testing::FakeApiEnvironment>(program.Url());
    const auto provider = std::make_shared<ServerApiClientProvider>(
        environment,
        std::make_shared<velkaro::testing::TokenShellState>(
            std::make_shared<AuxApiClientProvider>(environment), "demo", "velkaro-demo-2026"));
    const auto api = platform::async::Wait(provider->GetClientAsync());
    EXPECT_GT(platform::async::Wait(api->Operation02(1, 10)).TotalCount, 0);
  }
  trusted.DropConnections();
  EXPECT_EQ(program.Stop(), 0);
}

TEST(ProgramTest, RefusesToStartWithoutWhatItNeeds) {
  const auto run = [](const std::vector<std::string>& arguments) {
    return platform::ios::RunChildProcess(VELKARO_DEVSERVER, arguments, "", kPatience);
  };
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--port", "0"},
                                             {"--user", "ann:x", "--records", "many"},
                                             {"--user", "ann:x", "--colour", "blue"},
                                             {"--user", "ann:x", "--rights", "Flying"},
                                             {"--credentials", "/nonexistent/users"}}) {
    const auto result = run(arguments);
    // A missing exit code is read as 0 and so fails the check; the program must have ended by
    // itself with an error.
    EXPECT_NE(result.ExitCode.value_or(0), 0) << arguments.back();
    EXPECT_NE(result.Errors.find("velkaro-devserver: "), std::string::npos) << result.Errors;
    // Standard output is kept for the ready line, so a refused start must leave it empty and
    // explain itself on the error stream.
    EXPECT_TRUE(result.Output.empty());
  }

  platform::ios::tests::TempFolder folder;
  velkaro::testing::DevServerProgram first(
      VELKARO_DEVSERVER, {"--user", "ann:x", "--port", "0", "--ca-file", folder.File("ca.pem")});
  const std::string& url = first.Url();
  const size_t colon = url.rfind(':');
  const std::string port = url.substr(colon + 1, url.find('/', colon) - colon - 1);
  // Has a CA file of its own, so that the second start cannot touch the one the first program
  // uses.
  const auto taken =
      run({"--user", "ann:x", "--port", port, "--ca-file", folder.File("other.pem")});
  EXPECT_EQ(taken.ExitCode, 1);
  EXPECT_EQ(taken.Errors, "velkaro-devserver: Port " + port + " on 127.0.0.1 is taken.\n");
  EXPECT_TRUE(taken.Output.empty()) << "no ready line";
  // An exit code of 0 shows that the first program was still running properly after the clash.
  EXPECT_EQ(first.Stop(), 0);
}

}  // namespace
}  // namespace velkaro::devserver::test
