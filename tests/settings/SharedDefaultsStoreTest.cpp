/*
 * Checks that values written through the shared defaults store land in the app-group suite as JSON
 * text, and that reading turns the text back into the type asked for. Tests write with the store
 * and look at the raw entry through a separately opened suite, or plant an entry there that the
 * store must refuse. The last two run GetOrCreateAsync on top of the store. The base fixture
 * supplies a new device folder, so the suite starts empty.
 */
#include "settings/SharedDefaultsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <memory>
#include <optional>
#include <string>

#include "StoreTestFolders.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/ios/common/UserDefaults.h"
#include "platform/json/JsonError.h"
#include "settings/GetOrCreateAsync.h"
#include "settings/SharedDefaultsKeys.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::test {

struct SoundSettings {
  std::optional<std::string> Sound;
  int32_t Volume = 0;
};
// Lists the members the JSON conversion can see, and has to stand in the struct's own namespace.
// The stored names begin in lower case: Sound is written as "sound".
BOOST_DESCRIBE_STRUCT(SoundSettings, (), (Sound, Volume))

namespace {

using platform::async::Wait;

class SharedDefaultsStoreTest : public DeviceTest {
 protected:
  // The suite as the notification service opens it: by name, under the device's folder.
  platform::ios::UserDefaults Suite() const {
    return platform::ios::UserDefaults(std::string(build::AppGroupSuiteName));
  }
};

TEST_F(SharedDefaultsStoreTest, ApiUrlIsStoredAsTheDigitsTheServiceReadsAsAnInteger) {
  SharedDefaultsStore store;
  Wait(store.SetAsync<int32_t>(std::string(SharedDefaultsKeys::ApiUrl), 3));

  const auto stored = Suite().ObjectForKey(SharedDefaultsKeys::ApiUrl);
  ASSERT_TRUE(stored.has_value());
  ASSERT_TRUE(stored->IsText());
  EXPECT_EQ(*stored->AsText(), "3");
  EXPECT_EQ(stored->LongLongValue(), 3);
  EXPECT_EQ(Wait(store.GetAsync<int32_t>(std::string(SharedDefaultsKeys::ApiUrl))), 3);
}

TEST_F(SharedDefaultsStoreTest, SettingsObjectIsStoredAsTheObjectItself) {
  SharedDefaultsStore store;
  store.Set(SharedDefaultsKeys::NotificationSettingsDto, SoundSettings{"bell.caf", 7});

  const auto stored = Suite().ObjectForKey(SharedDefaultsKeys::NotificationSettingsDto);
  ASSERT_TRUE(stored && stored->IsText());
  EXPECT_EQ(*stored->AsText(), R"({"sound":"bell.caf","volume":7})");
  // Read through a new store, so the value comes from the suite and not from anything the first
  // object kept.
  const auto back =
      SharedDefaultsStore().Get<SoundSettings>(SharedDefaultsKeys::NotificationSettingsDto);
  EXPECT_EQ(back.Sound, "bell.caf");
  EXPECT_EQ(back.Volume, 7);

  // A text is a JSON string, not an object, even when it holds JSON.
  store.Set<std::string>(SharedDefaultsKeys::NotificationSettingsDto, R"({"sound":"x"})");
  EXPECT_EQ(*Suite().ObjectForKey(SharedDefaultsKeys::NotificationSettingsDto)->AsText(),
            R"("{\"sound\":\"x\"}")");
}

TEST_F(SharedDefaultsStoreTest, MissingOrRemovedKeyFailsAndTheAsyncFormOnlyFailsItsTask) {
  SharedDefaultsStore store;
  EXPECT_THROW(store.Get<int32_t>("never"), platform::core::KeyNotFoundError);

  store.Set("gone", 5);
  store.Remove("gone");
  EXPECT_THROW(store.Get<int32_t>("gone"), platform::core::KeyNotFoundError);
  EXPECT_FALSE(Suite().ObjectForKey("gone").has_value());

  platform::async::Task<int32_t> read = store.GetAsync<int32_t>("gone");
  // The store answers at once, so the task is already complete and failed; the call itself did not
  // throw, and the error appears on Result.
  ASSERT_TRUE(read.IsCompleted());
  EXPECT_THROW(read.Result(), platform::core::KeyNotFoundError);

  Wait(store.SetAsync("gone", 1));
  Wait(store.RemoveAsync("gone"));
  EXPECT_THROW(Wait(store.GetAsync<int32_t>("gone")), platform::core::KeyNotFoundError);
}

TEST_F(SharedDefaultsStoreTest, StoredTextThatDoesNotReadAsTheTypeFails) {
  SharedDefaultsStore store;
  store.Set<std::string>("word", "abc");
  // The entry holds "abc" with its quotes, a valid JSON string but not a number.
  EXPECT_THROW(store.Get<int32_t>("word"), platform::json::JsonError);
  EXPECT_THROW(Wait(store.GetAsync<int32_t>("word")), platform::json::JsonError);

  // Not written by this store: the entry is not a text at all.
  Suite().Set("number", platform::ios::PlatformValue(int64_t{4}));
  EXPECT_THROW(store.Get<int32_t>("number"), platform::core::FormatError);
}

TEST_F(SharedDefaultsStoreTest, SecondWriteReplacesTheFirstAndAnotherStoreSeesIt) {
  SharedDefaultsStore first;
  first.Set<std::string>("name", "one");
  first.Set<std::string>("name", "two");
  EXPECT_EQ(SharedDefaultsStore().Get<std::string>("name"), "two");
  // One entry after two writes: the second replaced the first, and nothing else is kept beside the
  // value.
  EXPECT_EQ(Suite().DictionaryRepresentation().Size(), 1u);
}

TEST_F(SharedDefaultsStoreTest, GetOrCreateCreatesOnceAndThenReadsTheStoredValue) {
  auto store = std::make_shared<SharedDefaultsStore>();
  int calls = 0;
  const std::function<int32_t()> create = [&calls] {
    ++calls;
    // The first call gives 42 and a second would give 43, so a needless create shows in the value
    // as well as in the count.
    return 41 + calls;
  };
  EXPECT_EQ(Wait(GetOrCreateAsync<int32_t>(store, "counter", create)), 42);
  EXPECT_EQ(store->Get<int32_t>("counter"), 42);
  EXPECT_EQ(Wait(GetOrCreateAsync<int32_t>(store, "counter", create)), 42);
  EXPECT_EQ(calls, 1);
}

TEST_F(SharedDefaultsStoreTest, GetOrCreateFailsWithCreateAndReplacesAnUnreadableValue) {
  auto store = std::make_shared<SharedDefaultsStore>();
  const std::function<int32_t()> failing = []() -> int32_t {
    throw platform::core::InvalidOperationError("no value");
  };
  EXPECT_THROW(Wait(GetOrCreateAsync<int32_t>(store, "none", failing)),
               platform::core::InvalidOperationError);
  // The failure of create reaches the caller and leaves no entry, so a later call can try again.
  EXPECT_THROW(store->Get<int32_t>("none"), platform::core::KeyNotFoundError);

  store->Set<std::string>("bad", "not a number");
  // Text that cannot be read as the type counts like a missing key here, while a plain Get fails
  // on it: create runs and its 9 replaces the text.
  EXPECT_EQ(
      Wait(GetOrCreateAsync<int32_t>(store, "bad", std::function<int32_t()>([] { return 9; }))), 9);
  EXPECT_EQ(store->Get<int32_t>("bad"), 9);
}

}  // namespace
}  // namespace velkaro::test
