#include "platform/json/NamingPolicy.h"

#include <cctype>

namespace platform::json {
namespace {

bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string ApplyNaming(NamingPolicy policy, std::string_view declaredName) {
  std::string name(declaredName);
  if (policy == NamingPolicy::AsDeclared) return name;
  for (std::size_t i = 0; i < name.size() && IsUpper(name[i]); ++i) {
    // In "URLText" the 'T' starts the next word and keeps its capital.
    const bool nextStartsWord = i + 1 < name.size() && !IsUpper(name[i + 1]);
    if (i > 0 && nextStartsWord) break;
    name[i] = Lower(name[i]);
  }
  return name;
}

}  // namespace platform::json
