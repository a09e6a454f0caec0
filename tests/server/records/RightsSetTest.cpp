/*
 * Checks how a set answers whether a right is held when asked by number or by RightId. The number
 * is turned into its member name, and that exact name is looked up in RightNames; a number without
 * a member is looked up as its digits. An empty list and an absent one both answer no.
 */
#include "server/records/RightsSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkaro {
namespace {

TEST(RightsSetTest, NewSetHoldsNoRight) {
  const RightsSet rights;
  // Stops here if a list is absent, since the next line dereferences both.
  ASSERT_TRUE(rights.RightNames && rights.FeatureNames);
  EXPECT_TRUE(rights.RightNames->empty() && rights.FeatureNames->empty());
  for (int right = 0; right <= 40; ++right) EXPECT_FALSE(rights.HasRight(right)) << right;
  const std::vector<RightId> asked{RightId::CommandList, RightId::CommandSearch};
  EXPECT_FALSE(rights.HasAnyRight(asked));
}

TEST(RightsSetTest, RightsAreAskedByNumberThroughTheirMemberNames) {
  RightsSet rights;
  rights.RightNames = {"CommandList"};
  EXPECT_TRUE(rights.HasRight(22));
  EXPECT_TRUE(rights.HasRight(RightId::CommandList));
  EXPECT_FALSE(rights.HasRight(23));
  const std::vector<RightId> either{RightId::CommandSearch, RightId::CommandList};
  EXPECT_TRUE(rights.HasAnyRight(either));
  // Asking for none of the rights is answered no, even though the set holds one.
  EXPECT_FALSE(rights.HasAnyRight(std::vector<RightId>{}));

  // Digits stand only for rights without a member; case counts.
  rights.RightNames = {"22", "commandlist", "COMMANDLIST", "99"};
  EXPECT_FALSE(rights.HasRight(22));
  EXPECT_TRUE(rights.HasRight(99));
}

TEST(RightsSetTest, EveryRightTheAppAsksForHasAName) {
  RightsSet rights;
  for (int right : {1, 2, 6, 10, 11, 16, 17, 18, 22, 23, 29, 37, 38}) {
    // Digits match only numbers without a member, so a no for a set holding just these digits
    // proves that the number has a name.
    rights.RightNames = {std::to_string(right)};
    EXPECT_FALSE(rights.HasRight(right)) << right;
  }
}

TEST(RightsSetTest, MissingListHoldsNoRight) {
  RightsSet rights;
  rights.RightNames.reset();
  EXPECT_FALSE(rights.HasRight(RightId::Charts));
  const std::vector<RightId> asked{RightId::Charts};
  EXPECT_FALSE(rights.HasAnyRight(asked));
}

}  // namespace
}  // namespace velkaro
