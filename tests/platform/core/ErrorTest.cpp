/*
 * Checks how errors carry a message, an inner error and a stack text, how nested aggregates
 * flatten, and how caught objects of other types are described.
 */
#include "platform/core/Error.h"

#include <gtest/gtest.h>

namespace platform::core {
namespace {

// make_exception_ptr copies its argument under the deduced type, so a captured AggregateError
// stays an AggregateError that Flatten can open up.
std::exception_ptr Capture(auto&& error) { return std::make_exception_ptr(error); }

TEST(ErrorTest, CarriesMessageInnerTypeAndStack) {
  const Error error("outer", Capture(FormatError("inner")));
  EXPECT_STREQ(error.what(), "outer");
  EXPECT_EQ(MessageOf(error.Inner()), "inner");
  EXPECT_EQ(FormatError().TypeName(), "platform::core::FormatError");
  EXPECT_FALSE(error.StackText().empty());
}

TEST(ErrorTest, FlattenKeepsOrderAcrossNesting) {
  const AggregateError nested({Capture(Error("b")), Capture(Error("c"))});
  // The nested pair sits between a and d, so a Flatten that appended its errors at the end would
  // give a, d, b, c and fail.
  const AggregateError outer({Capture(Error("a")), Capture(nested), Capture(Error("d"))});
  std::vector<std::string> messages;
  const AggregateError flat = outer.Flatten();
  for (const auto& inner : flat.InnerErrors()) messages.push_back(MessageOf(inner));
  EXPECT_EQ(messages, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(MessageOf(outer.FirstInner()), "a");
  EXPECT_EQ(AggregateError({}).FirstInner(), nullptr);
}

TEST(ErrorTest, DescribesObjectsThatAreNotErrors) {
  struct Unusual {};
  // Only part of the text is matched, because a local type's full name can include its enclosing
  // scope.
  EXPECT_NE(DescribeCaught(std::make_exception_ptr(Unusual{})).find("Unusual"), std::string::npos);
  EXPECT_EQ(DescribeCaught(std::make_exception_ptr(42)), "int");
}

TEST(ErrorTest, PlatformErrorDescriptionIsTheReason) {
  const PlatformError error("No url known", "Could not find a suitable url");
  EXPECT_STREQ(error.what(), "Could not find a suitable url");
  EXPECT_EQ(error.Name(), "No url known");
}

}  // namespace
}  // namespace platform::core
