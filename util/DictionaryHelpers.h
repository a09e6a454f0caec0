#pragma once

#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/TypeTraits.h"

namespace velkaro {

// The value stored under the key, else the default; an absent key is not looked up.
template <class Map>
typename Map::mapped_type GetValueOrDefault(const Map& map,
                                            const std::optional<typename Map::key_type>& key,
                                            typename Map::mapped_type defaultValue) {
  if (!key) return defaultValue;
  const auto found = map.find(*key);
  return found == map.end() ? std::move(defaultValue) : found->second;
}

// The items by their key, the first item of each key winning; an item whose key is absent (an
// empty optional) is left out.
template <class Items, class KeyOf>
auto ToDictionaryFirstWins(const Items& items, KeyOf keyOf) {
  using Item = typename Items::value_type;
  using KeyResult = std::remove_cvref_t<std::invoke_result_t<KeyOf&, const Item&>>;
  using Key = typename platform::core::OptionalOf<KeyResult>::type;
  std::map<Key, Item> dictionary;
  for (const Item& item : items) {
    KeyResult key = keyOf(item);
    if constexpr (platform::core::OptionalOf<KeyResult>::value) {
      if (!key) continue;
      dictionary.try_emplace(std::move(*key), item);
    } else {
      dictionary.try_emplace(std::move(key), item);
    }
  }
  return dictionary;
}

}  // namespace velkaro
