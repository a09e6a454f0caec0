/*
 * Checks that mangled C++ names become readable, whether given as strings or through typeid, and
 * that text which is not a mangled name comes back unchanged.
 */
#include "platform/core/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace typenametest {
// The mangled names in the test spell out this namespace and type with their lengths, 12 and 6, so
// renaming either means changing those strings.
struct Widget {};
}  // namespace typenametest

namespace platform::core {
namespace {

TEST(TypeNameTest, DemanglesTypesAndSymbolsAndKeepsWhatIsNotMangled) {
  const std::map<std::string, std::string> cases = {
      {"_ZN12typenametest6WidgetE", "typenametest::Widget"},
      {"_ZN12typenametest4DrawEi", "typenametest::Draw(int)"},
      {"main", "main"},
      {"", ""},
  };
  for (const auto& [mangled, readable] : cases) {
    EXPECT_EQ(Demangle(mangled.c_str()), readable) << mangled;
  }
  EXPECT_EQ(DemangledName(typeid(typenametest::Widget)), "typenametest::Widget");
  EXPECT_EQ(DemangledName(typeid(int)), "int");
}

}  // namespace
}  // namespace platform::core
