/*
 * Checks BinarySearchByKey on lists sorted by ascending, distinct keys, where it gives the item
 * with the wanted key or nullopt. Short lists cover the edges of the search and a long one covers
 * each position.
 */
#include "util/BinarySearchByKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkaro {
namespace {

// The key is a double so that 1.5 and 2.5 can be looked for between whole keys.
struct Keyed {
  double Key;
  std::string Name;
};

TEST(BinarySearchByKeyTest, FindsEveryKeyAndNothingBetweenOrBeyond) {
  const auto key = [](const Keyed& item) { return item.Key; };
  const std::vector<Keyed> one{{1, "one"}};
  const std::vector<Keyed> two{{1, "one"}, {2, "two"}};
  const std::vector<Keyed> three{{1, "one"}, {2, "two"}, {3, "three"}};
  for (const auto* list : {&one, &two, &three}) {
    for (const Keyed& item : *list) {
      const auto found = BinarySearchByKey(*list, key, item.Key);
      ASSERT_TRUE(found) << item.Key << " in " << list->size();
      EXPECT_EQ(found->Name, item.Name);
    }
    // 0 lies below each list and 4 beyond it. 2.5 is a gap only in the list of three and lies past
    // the end of the others.
    for (const double missing : {0.0, 1.5, 2.5, 4.0}) {
      EXPECT_EQ(BinarySearchByKey(*list, key, missing), std::nullopt)
          << missing << " in " << list->size();
    }
  }
  EXPECT_EQ(BinarySearchByKey(std::vector<Keyed>{}, key, 1.0), std::nullopt);
}

TEST(BinarySearchByKeyTest, EveryPositionOfALongListIsFound) {
  std::vector<std::shared_ptr<const int>> items;
  for (int i = 0; i < 1000; ++i) items.push_back(std::make_shared<const int>(i * 2));
  const auto key = [](const std::shared_ptr<const int>& item) { return *item; };
  for (int i = 0; i < 1000; ++i) {
    const auto found = BinarySearchByKey(items, key, i * 2);
    ASSERT_TRUE(found) << i;
    // Compares pointers, so the very item of the list must come back and not just an equal number.
    EXPECT_EQ(*found, items[static_cast<std::size_t>(i)]);
    // The keys are 0, 2, up to 1998, so the odd ones fall between neighbours and 1999 falls past
    // the end.
    EXPECT_EQ(BinarySearchByKey(items, key, i * 2 + 1), std::nullopt) << i;
  }
  EXPECT_EQ(BinarySearchByKey(items, key, -1), std::nullopt);
}

}  // namespace
}  // namespace velkaro
