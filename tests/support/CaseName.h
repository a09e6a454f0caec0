#pragma once

#include <cctype>
#include <string>

namespace velkaro::testing {

// A parametrised test's name part from a case's name: every character but letters and digits
// as '_'.
inline std::string CaseName(std::string name) {
  for (char& c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
  }
  return name;
}

}  // namespace velkaro::testing
