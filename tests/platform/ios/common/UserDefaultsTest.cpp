/*
 * Exercises a preference suite kept in a JSON file, and the folders such files live in. Separate
 * UserDefaults objects opened on one folder share data only through that file, so writing with one
 * and reading with another tests what was really stored. The tests cover exact values, refused
 * values, foreign or corrupt file content, and writers competing across threads and processes.
 * Files written by hand show the format: each key maps to an object with a "type" and a "value".
 */
#include "platform/ios/common/UserDefaults.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <limits>
#include <thread>

#include "platform/core/Error.h"
#include "platform/core/ExactDecimal.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformJson.h"
#include "tests/platform/ios/support/TempFolder.h"

// POSIX leaves it to the program to declare this variable; the spawned writer inherits its
// environment through it.
extern char** environ;

namespace platform::ios {
namespace {

class UserDefaultsTest : public ::testing::Test {
 protected:
  tests::TempFolder folder;
  // Every call builds a new object over the same suite and folder.
  UserDefaults Open() const { return UserDefaults("suite", folder.Path()); }
};

TEST_F(UserDefaultsTest, KeepsEveryKindAcrossOpens) {
  const PlatformValue values[] = {
      PlatformValue("3"),
      PlatformValue(int64_t{-5}),
      PlatformValue(0.25),
      PlatformValue(true),
      PlatformValue(PlatformDictionary{{"sound", "chime.caf"}, {"n", nullptr}}),
      PlatformValue(PlatformArray{1, "two"}),
  };
  {
    // The scope ends the writer's life before the reader opens, so the values can only come from
    // what was stored.
    UserDefaults writer = Open();
    for (std::size_t i = 0; i < std::size(values); ++i)
      writer.Set("k" + std::to_string(i), values[i]);
  }
  const UserDefaults reader = Open();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(reader.ObjectForKey("k" + std::to_string(i)), values[i]) << i;
  }
  EXPECT_EQ(reader.ObjectForKey("never"), std::nullopt);
}

TEST_F(UserDefaultsTest, ReplacesRemovesAndSeesOtherWritersAtOnce) {
  UserDefaults app = Open();
  // Opened before anything is set, this object must still see later changes, so it may not answer
  // from a snapshot taken at opening.
  const UserDefaults extension = Open();
  app.Set("ApiUrl", PlatformValue("3"));
  EXPECT_EQ(extension.ObjectForKey("ApiUrl"), PlatformValue("3"));
  app.Set("ApiUrl", PlatformValue("5"));
  EXPECT_EQ(extension.ObjectForKey("ApiUrl"), PlatformValue("5"));
  app.Remove("ApiUrl");
  EXPECT_EQ(extension.ObjectForKey("ApiUrl"), std::nullopt);
  app.Set("gone", PlatformValue("x"));
  // Setting null acts as a removal, although a null inside a dictionary is kept.
  app.Set("gone", PlatformValue(nullptr));
  EXPECT_EQ(extension.ObjectForKey("gone"), std::nullopt);
  // Removing an absent key is no error.
  app.Remove("never there");
}

// Written as "Infinity", a number would make the whole file unreadable.
TEST_F(UserDefaultsTest, KeepsANumberNoDoubleHoldsAndRefusesOtherNumbersThatAreNotFinite) {
  UserDefaults defaults = Open();
  defaults.Set("kept", PlatformValue("k"));
  // Parsed from text, this number keeps its digits and can be stored; the ones below are built
  // from doubles and have none.
  const PlatformValue large = *ParseJson("-1E400");
  defaults.Set("large", large);
  EXPECT_THROW(defaults.Set("nan", PlatformValue(std::numeric_limits<double>::quiet_NaN())),
               core::FormatError);
  EXPECT_THROW(
      defaults.Set("inf", PlatformValue(PlatformArray{std::numeric_limits<double>::infinity()})),
      core::FormatError);
  const UserDefaults reader = Open();
  EXPECT_EQ(reader.ObjectForKey("kept"), PlatformValue("k"));
  EXPECT_EQ(reader.ObjectForKey("large"), large);
  // Just "kept" and "large": a refused Set leaves no entry behind and does not disturb the others.
  EXPECT_EQ(reader.DictionaryRepresentation().Size(), 2u);
}

// A number kept as its text reads back as the number written, at the top and nested alike.
TEST_F(UserDefaultsTest, NumbersKeptAsTheirTextReadBackAsNumbers) {
  const char* texts[] = {"18446744073709551615", "-123456789012345678901234", "1E400"};
  UserDefaults defaults = Open();
  for (const char* text : texts) {
    const PlatformValue number = *ParseJson(text);
    // Places the number as a dictionary member, an array element and a member of a dictionary
    // inside an array, since each nesting has to restore it as a number and not as text.
    const PlatformValue nested(PlatformDictionary{
        {"id", number}, {"list", PlatformArray{number, PlatformDictionary{{"n", number}}}}});
    defaults.Set(std::string("top ") + text, number);
    defaults.Set(std::string("nested ") + text, nested);
    const UserDefaults reader = Open();
    EXPECT_EQ(reader.ObjectForKey(std::string("top ") + text), number) << text;
    EXPECT_EQ(reader.ObjectForKey(std::string("nested ") + text), nested) << text;
  }
}

// Writing the suite rewrites every entry; another writer's numbers keep the values they have there.
TEST_F(UserDefaultsTest, NumbersInTheFileKeepTheirValuesWhenTheSuiteIsWritten) {
  const char* texts[] = {"9007199254740993.0", "0.10000000000000001", "2.5", "1e-400",
                         "18446744073709551616e0"};
  std::string list;
  for (const char* text : texts) list += std::string(list.empty() ? "" : ",") + text;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // suite is opened.
  std::ofstream(folder.Path() / "Preferences.json")
      << R"({"ids": {"type": "array", "value": [)" << list << "]}}";
  UserDefaults defaults = Open();
  // Adding an unrelated key is what forces the existing numbers to be read and written again.
  defaults.Set("new", PlatformValue(1));

  std::ifstream file(folder.Path() / "Preferences.json");
  const std::string written((std::istreambuf_iterator<char>(file)), {});
  const std::optional<PlatformValue> ids = Open().ObjectForKey("ids");
  // Checks the shape before the loop indexes the array, and shows the file's text on failure.
  ASSERT_TRUE(ids && ids->AsArray() && ids->AsArray()->size() == std::size(texts)) << written;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const std::string number = SerializeJson((*ids->AsArray())[i]);
    // A number may be respelled, so exact decimal values are compared. For 9007199254740993.0 a
    // detour through a double would show up as a difference of 1.
    EXPECT_EQ(core::ExactDecimal::OfJsonNumber(number), core::ExactDecimal::OfJsonNumber(texts[i]))
        << texts[i] << " read back as " << number << " from " << written;
  }
}

// Arrays inside arrays, the given number of levels deep.
PlatformValue Nested(int levels) {
  // The innermost empty array is level 1, so Nested(3) is [[[]]].
  PlatformValue value(PlatformArray{});
  for (int level = 1; level < levels; ++level) value = PlatformArray{value};
  return value;
}

// A file too deep to be read back would lose the whole suite. A value as deep as JSON text may
// be is kept; a deeper one is refused.
TEST_F(UserDefaultsTest, AValueNestedTooDeepIsRefusedAndLosesNothing) {
  UserDefaults defaults = Open();
  defaults.Set("kept", PlatformValue("k"));
  // The limit counts the value's own levels: 32 is stored, 33 is refused, even though the file
  // wraps each value in two more objects.
  defaults.Set("deepest", Nested(32));
  EXPECT_THROW(defaults.Set("deeper", Nested(33)), core::FormatError);
  const UserDefaults reader = Open();
  EXPECT_EQ(reader.ObjectForKey("kept"), PlatformValue("k"));
  EXPECT_EQ(reader.ObjectForKey("deepest"), Nested(32));
  // The count shows that the refused key was not stored in part.
  EXPECT_EQ(reader.DictionaryRepresentation().Size(), 2u);
}

TEST_F(UserDefaultsTest, UnknownOrMalformedEntriesAreNotReadButKept) {
  {
    std::ofstream file(folder.Path() / "Preferences.json");
    file << R"({"good": {"type": "text", "value": "ok"},)"
         << R"( "future": {"type": "date", "value": 1},)"
         << R"( "mismatch": {"type": "number", "value": "7"}, "bare": 5})";
  }
  UserDefaults defaults = Open();
  EXPECT_EQ(defaults.ObjectForKey("good"), PlatformValue("ok"));
  // Three ways to be unreadable: an unknown type, a value that does not match its type, and an
  // entry that is no object. Each reads as absent without affecting "good".
  for (const char* key : {"future", "mismatch", "bare"}) {
    EXPECT_EQ(defaults.ObjectForKey(key), std::nullopt) << key;
  }
  EXPECT_EQ(defaults.DictionaryRepresentation().Size(), 1u);

  // The write has to carry over entries it could not read; otherwise data from another writer
  // would vanish.
  defaults.Set("new", PlatformValue(1));
  std::ifstream file(folder.Path() / "Preferences.json");
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("\"future\""), std::string::npos);
}

TEST_F(UserDefaultsTest, ACorruptFileReadsAsEmpty) {
  std::ofstream(folder.Path() / "Preferences.json") << "{\"half\": ";
  UserDefaults defaults = Open();
  EXPECT_TRUE(defaults.DictionaryRepresentation().Empty());
  // A corrupt file does not block later writes, which start again from an empty suite.
  defaults.Set("a", PlatformValue("b"));
  EXPECT_EQ(defaults.ObjectForKey("a"), PlatformValue("b"));
}

TEST_F(UserDefaultsTest, ThreadsWritingAtOnceLoseNoKey) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      // Each thread opens its own object, so no lock held inside a single object could protect the
      // file.
      UserDefaults defaults = Open();
      for (int i = 0; i < 25; ++i)
        defaults.Set("t" + std::to_string(t) + "-" + std::to_string(i), PlatformValue(i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads with 25 distinct keys each make 100; an update overwritten by another thread
  // would lower the count.
  EXPECT_EQ(Open().DictionaryRepresentation().Size(), 100u);
}

// Starts the helper program and returns its process id, or -1 if it could not be started. The
// caller has to wait for the process. VELKARO_SUITE_WRITER must be defined by the build as the
// helper's path.
pid_t StartWriter(const std::filesystem::path& folder, const char* prefix, int count) {
  const std::string program = VELKARO_SUITE_WRITER;
  const std::string folderText = folder.string();
  const std::string countText = std::to_string(count);
  // The array points into the local strings, which stay alive until the spawn call returns, and it
  // must end with a null pointer. The casts are needed because the call takes pointers to
  // non-const characters.
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folderText.c_str()),
                  const_cast<char*>(prefix), const_cast<char*>(countText.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  return pid;
}

TEST_F(UserDefaultsTest, TwoProcessesWritingAtOnceLoseNoKey) {
  constexpr int kCount = 60;
  // Both writers are started before either is waited for, so that their writes can overlap.
  const pid_t first = StartWriter(folder.Path(), "first", kCount);
  const pid_t second = StartWriter(folder.Path(), "second", kCount);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  for (const pid_t pid : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The helper exits with 0 after its last write and with 2 on a wrong argument count.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const PlatformDictionary entries = Open().DictionaryRepresentation();
  EXPECT_EQ(entries.Size(), 2u * kCount);
  for (int i = 0; i < kCount; ++i) {
    ASSERT_NE(entries.Find("second" + std::to_string(i)), nullptr) << i;
    ASSERT_NE(entries.Find("first" + std::to_string(i)), nullptr) << i;
  }
}

TEST(DeviceFoldersTest, SuiteNamesMustBePlainFileNames) {
  tests::TempFolder root;
  // The root is a static setting, so it is cleared at the end to keep later tests away from this
  // temporary folder.
  DeviceFolders::SetRoot(root.Path());
  EXPECT_EQ(DeviceFolders::AppGroup("velkaro.shared"), root.Path() / "AppGroup" / "velkaro.shared");
  // A suite name becomes a single folder name, so empty names, dot names and names with a slash
  // are refused before they can lead elsewhere.
  for (const char* bad : {"", ".", "..", "../escape", "a/b"}) {
    EXPECT_THROW(DeviceFolders::AppGroup(bad), core::ArgumentError) << bad;
  }
  EXPECT_EQ(DeviceFolders::Documents(), root.Path() / "Documents");
  EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "Documents"));
  // The mask keeps only the read, write and execute bits: the owner must have all three, group and
  // others none.
  const auto keychain = std::filesystem::status(DeviceFolders::Keychain()).permissions();
  EXPECT_EQ(keychain & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  DeviceFolders::SetRoot(std::nullopt);
}

}  // namespace
}  // namespace platform::ios
