/*
 * Turns a record's key into display text through a constant table that is searched from the front.
 * Both public methods use the same lookup, so they agree on which keys are known. The table holds
 * functions rather than texts, so each DisplayText call on a known key fetches its text anew.
 */
#include "server/records/TextMappedRecord.h"

#include <array>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "resources/TextResourceSet2.h"

namespace velkaro {
namespace {

using Text = std::optional<std::string>;

struct Mapping {
  std::string_view Key;
  Text (*Template)();
  // Filled into the template; none for plain texts.
  std::optional<int32_t> Number;
};

// Keys in folded case.
constexpr std::array<Mapping, 8> kMappings{{
    {"unassigned", &TextResourceSet2::MappedTextA, std::nullopt},
    {"assigned", &TextResourceSet2::MappedTextB, std::nullopt},
    {"removed", &TextResourceSet2::MappedTextC, std::nullopt},
    {"group1", &TextResourceSet2::MappedCountFormatD, 1},
    {"group2", &TextResourceSet2::MappedCountFormatD, 2},
    {"group3", &TextResourceSet2::MappedCountFormatD, 3},
    {"group4", &TextResourceSet2::MappedCountFormatD, 4},
    {"level5", &TextResourceSet2::MappedCountFormatE, 5},
}};

const Mapping* FindMapping(const Text& key) {
  if (!key) return nullptr;
  // Only the incoming key is folded here, so a table key not written in folded case would never
  // match.
  const std::string folded = platform::core::FoldCase(*key);
  for (const auto& mapping : kMappings) {
    // The table has static storage, so the pointer stays valid after the return.
    if (mapping.Key == folded) return &mapping;
  }
  return nullptr;
}

}  // namespace

bool TextMappedRecord::IsKnownKey() const { return FindMapping(Key) != nullptr; }

std::string TextMappedRecord::DisplayText() const {
  const Mapping* mapping = FindMapping(Key);
  if (mapping == nullptr) return Key.value_or("");
  const std::string text = mapping->Template().value_or("");
  if (!mapping->Number) return text;
  return platform::core::Format(text, {*mapping->Number});
}

}  // namespace velkaro
