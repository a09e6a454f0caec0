/*
 * Runs the server program as a child process and takes its URL and CA file from its first two
 * output lines.
 */
#include "tests/support/DevServerProgram.h"

#include <stdexcept>

namespace velkaro::testing {
namespace {

const platform::core::TimeSpan kPatience = platform::core::TimeSpan::FromSeconds(30);

std::string Value(platform::ios::ChildProcess& process, const std::string& name) {
  const auto line = process.ReadLine(kPatience);
  // The space is part of the prefix: for "ca", the line "ca root.pem" passes and substr(3) leaves
  // "root.pem".
  if (!line || !line->starts_with(name + " ")) {
    throw std::runtime_error("velkaro-devserver did not print its " + name + " line.");
  }
  return line->substr(name.size() + 1);
}

}  // namespace

// Members initialise in declaration order: process_ must stay declared first, and url_ before
// caFile_, to match the printed lines.
DevServerProgram::DevServerProgram(const std::string& program,
                                   const std::vector<std::string>& arguments)
    : process_(program, arguments), url_(Value(process_, "url")), caFile_(Value(process_, "ca")) {}

std::optional<int> DevServerProgram::Stop() {
  process_.Terminate();
  return process_.Wait(kPatience);
}

}  // namespace velkaro::testing
