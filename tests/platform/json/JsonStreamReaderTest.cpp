#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/IJsonConverter.h"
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

// The message of the read's failure, which must be a Caught; none when it succeeds.
template <class T, class Caught = std::exception>
std::string FailureOf(const std::string& text, const ReadBounds& bounds = {}) {
  try {
    JsonSerializer().Deserialize<T>(text, bounds);
  } catch (const Caught& error) {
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
  EXPECT_EQ(tree.Rest.Values().at(key), ParseJson(R"([1,{"x":null}])"));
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
  EXPECT_EQ(WriteJson(tree.Rest.Values()), R"({"deep":{"a":[[{"b":[]}],{}]},"tail":"t"})");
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
  EXPECT_EQ(WriteJson(tree.Rest.Values()), R"({"rest":{"a":1},"tail":2})");
  EXPECT_EQ(serializer.Serialize(tree),
            R"({"leaves":[],"single":{"count":0,"name":""},"rest":{"a":1},"tail":2})");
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
            ? FailureOf<std::vector<StreamTree>, JsonBoundError>(testCase.Text, testCase.Bounds)
            : FailureOf<StreamTree, JsonBoundError>(testCase.Text, testCase.Bounds);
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

struct NameLengths {
  int32_t A = 0;
  int32_t Abc = 0;
  int32_t Abcd = 0;
  int32_t Abcdefg = 0;
  int32_t Abcdefgh = 0;
  int32_t Abcdefghijkl = 0;
  int32_t Abcdefghijklmnop = 0;
  int32_t Abcdefghijklmnopq = 0;
  UnmappedMembers Rest;
};
BOOST_DESCRIBE_STRUCT(NameLengths, (),
                      (A, Abc, Abcd, Abcdefg, Abcdefgh, Abcdefghijkl, Abcdefghijklmnop,
                       Abcdefghijklmnopq, Rest))

// Before each member comes a key as long as its name that differs in one byte, where the member
// after the last one found is tried first: names of every length are told apart by every byte.
TEST(JsonStreamReaderTest, TellsAKeyFromTheNextMembersNameOfTheSameLength) {
  const auto read = JsonSerializer().Deserialize<NameLengths>(
      R"({"b":9,"a":1,"abX":9,"abc":2,"Xbcd":9,"abcd":3,"abcdeXg":9,"abcdefg":4,)"
      R"("abcdefgX":9,"abcdefgh":5,"abXdefghijkl":9,"abcdefghijkl":6,)"
      R"("abcdefghXjklmnop":9,"abcdefghijklmnop":7,"abcdefghijklmnopX":9,"abcdefghijklmnopq":8})");
  EXPECT_EQ(
      std::vector<int32_t>({read.A, read.Abc, read.Abcd, read.Abcdefg, read.Abcdefgh,
                            read.Abcdefghijkl, read.Abcdefghijklmnop, read.Abcdefghijklmnopq}),
      std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(WriteJson(read.Rest.Values()),
            R"({"b":9,"abX":9,"Xbcd":9,"abcdeXg":9,"abcdefgX":9,"abXdefghijkl":9,)"
            R"("abcdefghXjklmnop":9,"abcdefghijklmnopX":9})");
}

// Odd 64-bit integers only: an even one is no value, a text cannot be read.
class OddConverter final : public IJsonConverter {
 public:
  bool CanConvert(const DeclaredType& type) const override { return type.Type == typeid(int64_t); }
  core::Value Read(const boost::json::value& token, const DeclaredType&) const override {
    if (token.is_string()) throw core::FormatError("not a number");
    if (token.to_number<int64_t>() % 2 == 0) return {};
    return token.to_number<int64_t>();
  }
  boost::json::value Write(const core::Value& value) const override { return value.As<int64_t>(); }
};

struct PathLeaf {
  int32_t Number = 0;
  int64_t Odd = 0;
  core::DateTime When;
  core::TimeSpan Span;
  std::map<std::string, int32_t> Marks;
  std::vector<int16_t> Small;
  std::vector<int64_t> Odds;
  std::vector<StreamKeyed> Keyed;
};
BOOST_DESCRIBE_STRUCT(PathLeaf, (), (Number, Odd, When, Span, Marks, Small, Odds, Keyed))

struct PathPage {
  std::vector<PathLeaf> Items;
  PathLeaf Single;
  UnmappedMembers Rest;
};
BOOST_DESCRIBE_STRUCT(PathPage, (), (Items, Single, Rest))

// Every kind of failure names the value where it happened, however deep, after skipped, kept and
// finished values alike.
TEST(JsonStreamReaderTest, NamesWhereEveryKindOfFailureHappened) {
  const JsonSerializer serializer(JsonSettings{.Converters = {std::make_shared<OddConverter>()}});
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {R"({"items":[{},{"number":"x"}]})",
       "JSON value at $.items[1].number is a string, expected an integer."},
      {R"({"items":[{"number":null}]})",
       "JSON null at $.items[0].number for a value that is not optional."},
      {R"({"items":[{"number":{}}]})",
       "JSON value at $.items[0].number is an object, expected an integer."},
      {R"({"single":{"small":[1,70000]}})",
       "JSON number at $.single.small[1] does not fit in 16 bits."},
      {R"({"items":[{},{},{"when":"soon"}]})",
       R"(JSON string at $.items[2].when is not a date and time: "soon".)"},
      {R"({"single":{"when":"0001-01-01T00:00:00+01:00"}})",
       "JSON date at $.single.when lies outside years 1 to 9999."},
      {R"({"single":{"span":"x"}})", R"(JSON string at $.single.span is not a time span: "x".)"},
      {R"({"single":{"marks":{"a":1,"mark":true}}})",
       "JSON value at $.single.marks.mark is a boolean, expected an integer."},
      {R"({"single":{"keyed":[{"key":1},{"count":2}]}})",
       R"(JSON object at $.single.keyed[1] lacks its required member "key".)"},
      {R"({"x":{"y":[1]},"single":{"marks":{},"small":[]},"items":[{"number":1,"z":[{}]},)"
       R"({"number":[]}]})",
       "JSON value at $.items[1].number is an array, expected an integer."},
      {R"({"items":[{"odds":[1,3,4]}]})",
       "The converter gave no value at $.items[0].odds[2] for a value that is not optional."},
      {R"({"single":{"odd":"s"}})", "JSON value at $.single.odd could not be read: not a number"},
      {R"({"single":{"small":[1,2,3,4]}})",
       "JSON array at $.single.small holds more than 3 elements."},
      {R"("x")", "JSON value at $ is a string, expected an object."},
  };
  for (const auto& testCase : cases) {
    try {
      serializer.Deserialize<PathPage>(testCase.Text, {.MaxElements = 3});
      ADD_FAILURE() << testCase.Text;
    } catch (const core::Error& error) {
      EXPECT_EQ(error.Message(), testCase.Message) << testCase.Text;
    }
  }
  try {
    serializer.Deserialize<int64_t>("2");
    ADD_FAILURE();
  } catch (const JsonError& error) {
    EXPECT_EQ(error.Message(),
              "The converter gave no value at $ for a value that is not optional.");
  }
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
