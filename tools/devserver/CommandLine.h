#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/devserver/DevServerOptions.h"

namespace velkaro::devserver {

// What the program is asked to do.
struct CommandLine {
  DevServerOptions Options;
  std::filesystem::path CaFile = "out/devserver/ca.pem";

  static constexpr const char* Usage =
      "usage: velkaro-devserver --credentials FILE | --user NAME:PASSWORD ... [--port N]\n"
      "       [--seed N] [--records N] [--max-page-size N] [--token-lifetime SECONDS]\n"
      "       [--rights NAME,...] [--reference-time ISO] [--ca-file PATH]\n"
      "       [--acknowledgements FILE]\n";

  // The flags after the program's name; the port is defaultPort unless one is given. A flag it
  // does not know, a value that does not read, or no user at all is an ArgumentError whose text
  // says what is wrong.
  static CommandLine Parse(const std::vector<std::string>& arguments, int defaultPort);
};

}  // namespace velkaro::devserver
