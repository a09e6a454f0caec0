#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/JsonText.h"
#include "platform/json/ReadBounds.h"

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

// Counts the moves of the rows of a list while it is read.
struct MoveCounter {
  static inline int Moves = 0;
  MoveCounter() = default;
  MoveCounter(const MoveCounter&) = default;
  MoveCounter(MoveCounter&&) noexcept { ++Moves; }
  MoveCounter& operator=(const MoveCounter&) = default;
  MoveCounter& operator=(MoveCounter&&) noexcept {
    ++Moves;
    return *this;
  }
};

struct StreamRow {
  int32_t Count = 0;
  std::string Name;
  MoveCounter Counter;
};
BOOST_DESCRIBE_STRUCT(StreamRow, (), (Count, Name, Counter))
inline RecordOptions RecordOptionsOf(std::type_identity<StreamRow>) {
  return {.Members = {{"Counter", {.Ignored = true}}}};
}

struct StreamRows {
  std::vector<StreamRow> Rows;
};
BOOST_DESCRIBE_STRUCT(StreamRows, (), (Rows))

struct StreamKeyed {
  int32_t Key = 0;
  int32_t Count = 0;
};
BOOST_DESCRIBE_STRUCT(StreamKeyed, (), (Key, Count))
inline RecordOptions RecordOptionsOf(std::type_identity<StreamKeyed>) {
  return {.Members = {{"Key", {.Required = true}}}};
}

// The message of the read's failure; none when it succeeds.
template <class T>
std::string FailureOf(const std::string& text) {
  try {
    JsonSerializer().Deserialize<T>(text);
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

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

// One whole element, from a place in the first to the same place in the second, tells the room
// the rest of the text needs: rows that end in a long text are neither over- nor under-judged, so
// no row is moved after the room is made, neither by growing the list nor by shrinking it.
TEST(JsonStreamReaderTest, MakesRoomForAListOnceFromOneWholeElement) {
  const struct {
    const char* Before;
    const char* After;
    std::size_t TextBytes;
  } cases[] = {{R"({"rows":[)", "]}", 0},
               {R"({"rows":[)", "]}", 200},
               {R"({"rows":[)", "]}", 2000},
               {"[", "]", 200}};
  for (const auto& testCase : cases) {
    std::string text = testCase.Before;
    for (int i = 0; i < 500; ++i) {
      text += R"({"count":1,"name":")" + std::string(testCase.TextBytes, 't') + R"("},)";
    }
    text.back() = ' ';
    text += testCase.After;
    MoveCounter::Moves = 0;
    const std::vector<StreamRow> rows =
        text.front() == '[' ? JsonSerializer().Deserialize<std::vector<StreamRow>>(text)
                            : JsonSerializer().Deserialize<StreamRows>(text).Rows;
    ASSERT_EQ(rows.size(), 500u) << text.substr(0, 40);
    EXPECT_LE(rows.capacity(), 540u) << testCase.TextBytes;
    // Only the first rows, before the room is made.
    EXPECT_LE(MoveCounter::Moves, 4) << testCase.Before << testCase.TextBytes;
  }
}

// A repeated member is read as it comes: the later copy of a record goes over the earlier one,
// whose members the later copy lacks stay.
TEST(JsonStreamReaderTest, ARepeatedRecordMemberGoesOverTheEarlierCopy) {
  const auto tree = JsonSerializer().Deserialize<StreamTree>(
      R"({"single":{"count":1,"name":"a"},"single":{"count":2}})");
  EXPECT_EQ(tree.Single.Count, 2);
  EXPECT_EQ(tree.Single.Name, "a");
}

// The first failure counts, even in a copy that a later one would replace.
TEST(JsonStreamReaderTest, AFailureInAnEarlierCopyOfARepeatedMemberFailsTheRead) {
  EXPECT_EQ(FailureOf<StreamTree>(R"({"single":{"count":"x"},"single":{"count":2}})"),
            "JSON value at $.single.count is a string, expected an integer.");
}

// A missing required member is known only at the object's end, after the members that came.
TEST(JsonStreamReaderTest, TellsAMissingRequiredMemberAtTheObjectsEnd) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {R"([{"key":1},{"count":1}])", R"(JSON object at $[1] lacks its required member "key".)"},
      {R"([{"count":"x"}])", "JSON value at $[0].count is a string, expected an integer."},
      {R"([{"count":1,"key":2}])", ""},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(FailureOf<std::vector<StreamKeyed>>(testCase.Text), testCase.Message)
        << testCase.Text;
  }
}

// The record's own member for the unmapped ones has no JSON name of its own: a member of that
// name is one more unmapped member, kept and written back.
TEST(JsonStreamReaderTest, KeepsAnUnmappedMemberNamedLikeTheKeptOne) {
  const JsonSerializer serializer;
  const auto tree = serializer.Deserialize<StreamTree>(R"({"rest":{"a":1},"tail":2})");
  EXPECT_EQ(WriteJson(tree.Rest.Members), R"({"rest":{"a":1},"tail":2})");
  EXPECT_EQ(serializer.Serialize(tree),
            R"({"leaves":[],"single":{"count":0,"name":""},"rest":{"a":1},"tail":2})");
}

// The message of a read within bounds that fails with JsonBoundError; none when it succeeds.
template <class T>
std::string BoundFailureOf(const std::string& text, const ReadBounds& bounds) {
  try {
    JsonSerializer().Deserialize<T>(text, bounds);
  } catch (const JsonBoundError& error) {
    return error.Message();
  }
  return {};
}

std::string Leaves(int count, std::string_view leaf) {
  std::string leaves = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) leaves += ',';
    leaves += leaf;
  }
  return leaves + "]";
}

// A list holds no more elements than its bound, and all lists together take no more room than
// their bound for the text's size.
TEST(JsonStreamReaderTest, ReadsListsWithinTheirBoundsAndRefusesMore) {
  const ReadBounds fewElements{.MaxElements = 3};
  const ReadBounds littleRoom{.ElementBytesPerTextByte = 4};
  const std::string sound = R"({"count":1,"name":"name of a leaf"})";
  const struct {
    std::string Text;
    ReadBounds Bounds;
    const char* Failure;
  } cases[] = {
      {R"({"leaves":)" + Leaves(3, "{}") + "}", fewElements, ""},
      {R"({"leaves":)" + Leaves(4, "{}") + "}", fewElements,
       "JSON array at $.leaves holds more than 3 elements."},
      // Rows that their text pays for, and rows of nothing.
      {R"({"leaves":)" + Leaves(1000, sound) + "}", littleRoom, ""},
      {R"({"leaves":)" + Leaves(1000, "{}") + "}", littleRoom,
       "JSON array at $.leaves would take more than"},
      // Lists too short to outgrow their room one by one, together.
      {Leaves(1000, R"({"leaves":[{},{},{},{}]})"), littleRoom,
       "bytes that the lists of a text of "},
  };
  for (const auto& testCase : cases) {
    const std::string failure =
        testCase.Text.front() == '['
            ? BoundFailureOf<std::vector<StreamTree>>(testCase.Text, testCase.Bounds)
            : BoundFailureOf<StreamTree>(testCase.Text, testCase.Bounds);
    if (*testCase.Failure == '\0') {
      EXPECT_EQ(failure, "") << testCase.Text.substr(0, 60);
    } else {
      EXPECT_NE(failure.find(testCase.Failure), std::string::npos)
          << testCase.Text.substr(0, 60) << ": " << failure;
    }
  }
}

// A short list judged by the long text after it gives back the room it did not need, which a
// later list takes.
TEST(JsonStreamReaderTest, AShortListGivesBackTheRoomItWasJudgedToNeed) {
  const std::string text = R"([{"leaves":)" + Leaves(3, R"({"count":1})") +
                           R"(,"single":{"name":")" + std::string(40000, 't') +
                           R"("}},{"leaves":)" + Leaves(1000, R"({"count":1,"name":"n"})") + "}]";
  const auto trees =
      JsonSerializer().Deserialize<std::vector<StreamTree>>(text, {.ElementBytesPerTextByte = 1});
  ASSERT_EQ(trees.size(), 2u);
  EXPECT_EQ(trees[0].Leaves.size(), 3u);
  EXPECT_EQ(trees[1].Leaves.size(), 1000u);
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
