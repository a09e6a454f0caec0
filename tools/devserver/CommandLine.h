#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/devserver/DevServerOptions.h"

namespace velkaro::devserver {

// What the program is asked to do.
struct CommandLine {
  DevServerOptions Options;
  std::filesystem::path CaFile = "out/devserver/ca.pem";
  // No --port: the port is the one the app's developer-machine host setting names.
  bool PortFromBuildSetting = true;
  // --delay OPERATION:MILLISECONDS: the first request of that operation (a name of the route
  // table, such as "Operation29") is answered that much later, as a slow server would.
  std::vector<std::pair<std::string, std::chrono::milliseconds>> Delays;

  static constexpr const char* Usage =
      "usage: velkaro-devserver --credentials FILE | --user NAME:PASSWORD ... [--port N]\n"
      "       [--seed N] [--records N] [--max-page-size N] [--token-lifetime SECONDS]\n"
      "       [--rights NAME,...] [--reference-time ISO] [--ca-file PATH]\n"
      "       [--acknowledgements FILE] [--delay OPERATION:MILLISECONDS ...]\n";

  // The flags after the program's name; the port is defaultPort unless one is given. A flag it
  // does not know, a value that does not read, or no user at all is an ArgumentError whose text
  // says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, int defaultPort);

  // What to tell the user when the port is taken; for the build setting's port, that the app
  // looks for the server there (the setting's value is developerHost).
  std::string PortTakenText(std::string_view developerHost) const;
};

}  // namespace velkaro::devserver
