#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/JsonText.h"

namespace platform::json::test {

struct StreamLeaf {
  int32_t Count = 0;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(StreamLeaf, (), (Count, Name))

struct StreamTree {
  std::vector<StreamLeaf> Leaves;
  StreamLeaf Single;
  UnmappedMembers Rest;
};
BOOST_DESCRIBE_STRUCT(StreamTree, (), (Leaves, Single, Rest))

// The parser hands long texts with escapes over in parts.
TEST(JsonStreamReaderTest, ReadsKeysAndTextsThatComeInParts) {
  std::string name;
  for (int i = 0; i < 3000; ++i) name += "a\"\\\xc3\xa9";
  std::string escaped;
  for (int i = 0; i < 3000; ++i) escaped += R"(a\"\\\u00e9)";
  std::string key(5000, 'k');
  const auto tree = JsonSerializer().Deserialize<StreamTree>(
      R"({"single":{"n\u0061me":")" + escaped + R"(","count":3},")" + key + R"(":[1,{"x":null}]})");
  EXPECT_EQ(tree.Single.Name, name);
  EXPECT_EQ(tree.Single.Count, 3);
  EXPECT_EQ(tree.Rest.Members.at(key), ParseJson(R"([1,{"x":null}])"));
}

TEST(JsonStreamReaderTest, SkipsAndKeepsValuesOfAnyDepthBesideTheMappedOnes) {
  const auto tree = JsonSerializer().Deserialize<StreamTree>(
      R"({"deep":{"a":[[{"b":[]}],{}]},"leaves":[{"count":1,"x":{"y":[{"z":1}]},"name":"p"},)"
      R"({"name":"q","count":2}],"tail":"t"})");
  ASSERT_EQ(tree.Leaves.size(), 2u);
  EXPECT_EQ(tree.Leaves[0].Count, 1);
  EXPECT_EQ(tree.Leaves[0].Name, "p");
  EXPECT_EQ(tree.Leaves[1].Count, 2);
  EXPECT_EQ(tree.Leaves[1].Name, "q");
  EXPECT_EQ(WriteJson(tree.Rest.Members), R"({"deep":{"a":[[{"b":[]}],{}]},"tail":"t"})");
}

// A list's room is judged by its first element against the rest of the text.
TEST(JsonStreamReaderTest, MakesRoomForAListByItsFirstElementsWithoutHoldingOnToMore) {
  std::string page = R"({"leaves":[)";
  for (int i = 0; i < 1000; ++i) page += R"({"count":1,"name":"n"},)";
  page.back() = ']';
  const auto full = JsonSerializer().Deserialize<StreamTree>(page + "}");
  EXPECT_EQ(full.Leaves.size(), 1000u);
  EXPECT_LE(full.Leaves.capacity(), 1250u);
  const auto shortList = JsonSerializer().Deserialize<StreamTree>(
      R"({"leaves":[{"count":1},{"count":2}],"tail":")" + std::string(100000, 't') + R"("})");
  EXPECT_EQ(shortList.Leaves.size(), 2u);
  EXPECT_LE(shortList.Leaves.capacity(), 20u);
}

// The values are read while the text is parsed, yet a fault in the text comes first.
TEST(JsonStreamReaderTest, TellsInvalidTextBeforeAValueThatDoesNotMap) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {R"({"leaves":[{"count":"x"}],)", "Invalid JSON text"},
      {R"({"leaves":[{"count":1}]} [)", "Invalid JSON text"},
      {R"({"leaves":[{"count":1},{"count":"x"}],"single":{"count":true}})",
       "JSON value at $.leaves[1].count is a string, expected an integer."},
      {R"({"single":{"count":99999999999}})",
       "JSON number at $.single.count does not fit in 32 bits."},
  };
  for (const auto& testCase : cases) {
    try {
      JsonSerializer().Deserialize<StreamTree>(testCase.Text);
      ADD_FAILURE() << testCase.Text;
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(testCase.Message), std::string::npos)
          << testCase.Text << ": " << error.what();
    }
  }
}

}  // namespace platform::json::test
