// velkaro-devserver: the server's REST API on loopback for the app, the demo and the tests.

#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TimeZone.h"
#include "platform/net/testing/PortTakenError.h"
#include "tools/devserver/CommandLine.h"
#include "tools/devserver/DevServer.h"
#include "velkaro/BuildSettings.h"

namespace {

// The port of the developer-machine host setting, such as "localhost:8443".
int DeveloperMachinePort() {
  const std::string_view host = velkaro::build::ApiHostDeveloperMachine;
  const size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) return 443;
  return std::stoi(std::string(host.substr(colon + 1)));
}

void WriteCa(const std::filesystem::path& file, const std::string& pem) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::trunc);
  out << pem;
  if (!out.flush())
    throw std::runtime_error("The CA file " + file.string() + " cannot be written.");
}

}  // namespace

int main(int argc, char** argv) {
  // Blocked in every thread the server starts, and taken here by sigwait.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // Dates in the replies then read the same on every machine.
  platform::core::SetLocalTimeZone(platform::core::TimeZone::Utc());

  try {
    const auto line = velkaro::devserver::CommandLine::Parse(
        std::vector<std::string>(argv + 1, argv + argc), DeveloperMachinePort());
    std::optional<velkaro::devserver::DevServer> started;
    try {
      started.emplace(line.Options);
    } catch (const platform::net::testing::PortTakenError&) {
      std::cerr << "velkaro-devserver: "
                << line.PortTakenText(velkaro::build::ApiHostDeveloperMachine) << "\n";
      return 1;
    }
    velkaro::devserver::DevServer& server = *started;
    for (const auto& [operation, delay] : line.Delays) server.Fault(operation, {.Delay = delay});
    WriteCa(line.CaFile, server.CaCertificatePem());
    std::cout << "url " << server.BaseUrl() << "\n"
              << "ca " << line.CaFile.string() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
  } catch (const platform::core::ArgumentError& error) {
    std::cerr << "velkaro-devserver: " << error.what() << "\n"
              << velkaro::devserver::CommandLine::Usage;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "velkaro-devserver: " << error.what() << "\n";
    return 1;
  }
}
