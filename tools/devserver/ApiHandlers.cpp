/*
 * Answers the requests of the development server from generated data. Handle finds the handler
 * registered under the request's verb and path template and runs it while holding dataMutex_
 * shared; a handler refuses what it cannot answer with a RequestError. Paged lists are cut by
 * Slice, and some are kept as serialized text by CachedPage, while answers for a time window come
 * from window_. Locks are taken in one order, dataMutex_ before pagesMutex_ or storedMutex_, and
 * Advance replaces data and empties the page cache under the first two, so a kept page matches the
 * data.
 */
#include "tools/devserver/ApiHandlers.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "server/QueryDateText.h"
#include "server/ServerApiRoutes.h"
#include "server/ServerJsonSettings.h"
#include "server/records/ActionEntriesReply.h"
#include "server/records/DataRecord14.h"
#include "server/records/KeyedIntRecordA.h"
#include "server/records/KeyedIntRecordB.h"
#include "server/records/KeyedIntRecordD.h"
#include "server/records/PageEnvelope.h"
#include "server/records/PageEnvelope4.h"
#include "server/records/StringSetRecord.h"
#include "server/records/TextKeyList.h"

namespace velkaro::devserver {
namespace {

using platform::core::DateTime;
using platform::net::testing::Reply;

// Page counts from 1, and Size is at least 1 and at most the server's limit once PageOf has made
// it; Slice divides by Size and relies on that.
struct PageRequest {
  int32_t Page;
  int32_t Size;
};

// A size above the limit is lowered, not refused: pageSize 5000 with a limit of 1000 gives pages
// of 1000, and page 2 then starts at item 1000. The envelope reports the lowered size, so a client
// has to go by the reply and not by what it asked for.
PageRequest PageOf(const RequestArguments& arguments, int32_t maxPageSize) {
  const int32_t page = arguments.Int32("page");
  const int32_t size = arguments.Int32("pageSize");
  if (page < 1 || size < 1) throw RequestError(400, "Pages and page sizes start at 1.");
  return {page, std::min(size, maxPageSize)};
}

// Page p of size s holds the items (p - 1) * s to p * s - 1.
template <class Envelope, class Item>
Envelope Slice(const std::vector<Item>& all, PageRequest request) {
  // With 25 items and a size of 10, page 3 starts at item 20 and gets the 5 items left; page 4
  // would start at 30, so it comes back with no items but the same TotalCount. A page past the end
  // is therefore an answer, not an error.
  Envelope envelope;
  envelope.TotalCount = static_cast<int32_t>(all.size());
  envelope.Page = request.Page;
  envelope.PageSize = request.Size;
  // Only some envelopes have Number4, the count of pages rounded up: 25 items in tens give (25 +
  // 9) / 10 = 3, and no items give 0. The requires test lets the same template compile for
  // envelopes without the field.
  if constexpr (requires { envelope.Number4; }) {
    envelope.Number4 = static_cast<int32_t>((all.size() + static_cast<size_t>(request.Size) - 1) /
                                            static_cast<size_t>(request.Size));
  }
  // Widened before multiplying, as a large page number times the size can exceed 32 bits.
  const int64_t start = static_cast<int64_t>(request.Page - 1) * request.Size;
  if (start < static_cast<int64_t>(all.size())) {
    const auto first = all.begin() + start;
    // The last page may be short; the smaller of the size and the items left keeps the copy within
    // the list.
    envelope.Items.assign(first, first + std::min<int64_t>(request.Size, all.end() - first));
  }
  return envelope;
}

// Turns a missing or unreadable date into a refusal that names the argument, so handlers work with
// dates that did parse.
DateTime DateArgument(const RequestArguments& arguments, const char* name) {
  const auto date = ParseQueryDateText(arguments.RequiredText(name));
  if (!date) throw RequestError(400, std::string(name) + " is not a query date.");
  return *date;
}

struct Window {
  DateTime From;
  DateTime To;
};

Window WindowOf(const RequestArguments& arguments) {
  // Braces evaluate from left to right, so when both dates are bad the refusal is about "from".
  const Window window{DateArgument(arguments, "from"), DateArgument(arguments, "to")};
  // Equal ends are let through; only a window running backwards is refused.
  if (window.To < window.From) throw RequestError(400, "The window ends before it starts.");
  return window;
}

std::string PageKey(const char* what, PageRequest request,
                    const std::optional<std::string>& filter) {
  // Gives for example "entities|2|100|" and then the filter. The character \x01 marks a request
  // without a filter, which keeps it apart from one whose filter is an empty text. The filter
  // comes last, so a bar inside it cannot be taken for a separator.
  return fmt::format("{}|{}|{}|{}", what, request.Page, request.Size, filter.value_or("\x01"));
}

Reply NoContent() { return Reply::Plain(204); }

// One line per change, so a demo shows what the app did to its registration; never its token.
void LogRegistration(std::string_view change, const std::string& id) {
  platform::locator::Locator::Current().GetLogger<ApiHandlers>()->Info(
      fmt::format("Registration {} {}", id, change));
}

// Two operations may share a path under different verbs.
std::string KeyOf(const platform::net::OperationDescription& operation) {
  // The template keeps its placeholders, as in "GET entities/{entity}/series"; the keys given to
  // On in AddHandlers must be spelled exactly this way to be found.
  return std::string(platform::net::MethodName(operation.Method)) + " " + operation.PathTemplate;
}

}  // namespace

// Checks the route table against the handlers at start, so an operation added to the table without
// a handler stops the server here instead of failing at its first request. The check goes one way:
// a handler whose key matches no operation goes unnoticed. The handlers capture this, so the
// object has to stay where it was built.
ApiHandlers::ApiHandlers(const DevServerOptions& options, DateTime reference)
    : maxPageSize_(options.MaxPageSize),
      window_(options.Seed, reference),
      json_(ServerJsonSettings()),
      data_(FixtureData::Generate(options, reference)) {
  AddHandlers();
  for (const auto& operation : ServerApiOperations()) {
    if (!handlers_.contains(KeyOf(operation))) {
      throw std::logic_error("No handler answers " + operation.Name + ".");
    }
  }
}

template <class T>
Reply ApiHandlers::Json(const T& value) const {
  return Reply::Json(json_.Serialize(value));
}

Reply ApiHandlers::Handle(const platform::net::OperationDescription& operation,
                          const platform::net::testing::ReceivedRequest& request) {
  const auto found = handlers_.find(KeyOf(operation));
  // The constructor has checked the table, so this means an operation from elsewhere: a
  // programming error, hence not a RequestError.
  if (found == handlers_.end()) throw std::logic_error("No handler answers " + operation.Name);
  const RequestArguments arguments(operation, request, json_);
  // Held until the reply is built, because handlers use references into data_, such as the one
  // Entity returns. handlers_ itself needs no lock, being filled in the constructor and only read
  // afterwards.
  std::shared_lock lock(dataMutex_);
  return found->second(arguments);
}

// Looks the page up, makes it outside pagesMutex_ when it is absent, then stores it. The caller
// must hold dataMutex_ shared, as Handle does: otherwise Advance could clear the cache between
// making and storing, and a page of the old data would be kept.
Reply ApiHandlers::CachedPage(std::string key, const std::function<std::string()>& make) {
  {
    std::lock_guard lock(pagesMutex_);
    if (const auto found = pages_.find(key); found != pages_.end()) {
      return Reply::Json(found->second);
    }
  }
  // Made without the lock, so a slow page does not hold up others. Two requests may make the same
  // page at once; both read the same data, and the later one simply overwrites the earlier.
  std::string page = make();
  std::lock_guard lock(pagesMutex_);
  // Distinct page requests are few; a flood of them starts the cache afresh.
  if (pages_.size() >= 4096) pages_.clear();
  // The page is copied into the map here, since the next line moves it into the reply.
  pages_.insert_or_assign(std::move(key), page);
  return Reply::Json(std::move(page));
}

// Numbers are positions counted from 1: entity 1 is data_.Entities[0], and 0 or a number past the
// last is a 404. The reference is valid only while dataMutex_ is held.
const MainEntityRecord& ApiHandlers::Entity(int64_t number) const {
  if (number < 1 || number > static_cast<int64_t>(data_.Entities.size())) {
    throw RequestError(404, "There is no such entity.");
  }
  return data_.Entities[static_cast<size_t>(number - 1)];
}

// Subjects are looked up by their Number64, not by position as entities are, so their ids may have
// gaps.
void ApiHandlers::RequireSubject(int64_t id) const {
  const bool known =
      std::any_of(data_.Subjects.begin(), data_.Subjects.end(),
                  [id](const DataRecord43& subject) { return subject.Number64 == id; });
  if (!known) throw RequestError(404, "There is no such subject.");
}

void ApiHandlers::On(const std::string& key, Handler handler) {
  // With emplace the first handler for a key stays; a second one under the same key would be
  // dropped silently.
  handlers_.emplace(key, std::move(handler));
}

// Registers one handler for each operation. Those for lists that differ only in a filter share a
// lambda, which is copied into each handler. Handlers run with dataMutex_ already held shared, so
// none may call Advance, which waits for it exclusively.
void ApiHandlers::AddHandlers() {
  using A = const RequestArguments&;
  On("GET workspaces", [this](A) { return Json(ActionEntriesReply{data_.Workspaces}); });

  const auto entities = [this](A arguments, const char* what, std::optional<std::string> since) {
    const PageRequest request = PageOf(arguments, maxPageSize_);
    std::optional<DateTime> from;
    if (since) {
      // Parsed before the cache is asked, so a bad date is refused and never becomes part of a
      // key.
      from = ParseQueryDateText(*since);
      if (!from) throw RequestError(400, "since is not a query date.");
    }
    // The inner lambda captures by reference, which holds because CachedPage calls it before
    // returning and does not keep it. Both entity lists use the name "entities"; the since part of
    // the key tells them apart.
    return CachedPage(PageKey(what, request, since), [&] {
      if (!from)
        return json_.Serialize(Slice<PageEnvelope<MainEntityRecord>>(data_.Entities, request));
      std::vector<MainEntityRecord> changed;
      for (const auto& entity : data_.Entities) {
        // A change exactly at since is included, and an entity without Date12 never counts as
        // changed. Slice gets the filtered list, so TotalCount and the pages cover the changes
        // alone.
        if (entity.Date12 && *entity.Date12 >= *from) changed.push_back(entity);
      }
      return json_.Serialize(Slice<PageEnvelope<MainEntityRecord>>(changed, request));
    });
  };
  On("GET entities",
     [entities](A arguments) { return entities(arguments, "entities", std::nullopt); });
  On("GET entities/changes", [entities](A arguments) {
    return entities(arguments, "entities", arguments.RequiredText("since"));
  });

  // Without a text every entity is listed, which is how "entities/numbers" uses it. The result is
  // built anew for each request and not cached, so free search texts do not fill the page cache.
  const auto search = [this](A arguments, const std::optional<std::string>& text) {
    const PageRequest request = PageOf(arguments, maxPageSize_);
    std::vector<DataRecord14> found;
    for (const auto& entity : data_.Entities) {
      if (text && !platform::core::ContainsIgnoreCase(*entity.Ref1, *text)) continue;
      found.push_back(
          {entity.Number1, entity.OptionalNumber1, entity.State, entity.Ref1, entity.Category});
    }
    return Json(Slice<PageEnvelope<DataRecord14>>(found, request));
  };
  On("GET entities/search",
     [search](A arguments) { return search(arguments, arguments.Text("text")); });
  On("GET entities/numbers", [search](A arguments) { return search(arguments, std::nullopt); });

  On("GET subjects/labels", [this](A) { return Json(data_.SubjectLabels); });
  On("GET details", [this](A arguments) {
    const PageRequest request = PageOf(arguments, maxPageSize_);
    return CachedPage(PageKey("details", request, std::nullopt), [&] {
      return json_.Serialize(Slice<PageEnvelope4<DetailRecord>>(data_.Details, request));
    });
  });
  On("GET counts", [this](A arguments) {
    // Called for its checks alone: a bad page or size is a 400, but the reply holds the same three
    // counts whatever the page.
    PageOf(arguments, maxPageSize_);
    std::vector<KeyedIntRecordA> counts;
    for (const char* category : {"A", "B", "C"}) {
      const auto count =
          std::count_if(data_.Entities.begin(), data_.Entities.end(),
                        [&](const auto& entity) { return entity.Category == category; });
      counts.push_back({static_cast<int32_t>(count), category});
    }
    return Json(counts);
  });

  const auto events = [this](A arguments, std::optional<std::string> since) {
    const PageRequest request = PageOf(arguments, maxPageSize_);
    std::optional<DateTime> from;
    if (since) {
      from = ParseQueryDateText(*since);
      if (!from) throw RequestError(400, "since is not a query date.");
    }
    // Works as for the entities, under its own name in the key, so that equal page numbers do not
    // mix the two lists.
    return CachedPage(PageKey("events", request, since), [&] {
      if (!from) return json_.Serialize(Slice<PageEnvelope<EventRecord>>(data_.Events, request));
      std::vector<EventRecord> changed;
      for (const auto& event : data_.Events) {
        if (event.Date2 && *event.Date2 >= *from) changed.push_back(event);
      }
      return json_.Serialize(Slice<PageEnvelope<EventRecord>>(changed, request));
    });
  };
  On("GET events", [events](A arguments) { return events(arguments, std::nullopt); });
  On("GET events/changes",
     [events](A arguments) { return events(arguments, arguments.RequiredText("since")); });

  On("GET entities/{entity}/series", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    const Window window = WindowOf(arguments);
    // The current time goes into the answer besides the window, so this and the other window
    // operations are computed for each request and bypass CachedPage.
    return Json(window_.Series(entity.Number1, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET entities/{entity}/recent", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    const Window window = WindowOf(arguments);
    return Json(window_.Recent(entity.Number1, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET entities/{entity}/shares", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    const Window window = WindowOf(arguments);
    // Shares and levels come from the same generator; the second argument, 0 here and 1 for
    // levels, tells them apart.
    return Json(window_.Shares(entity.Number1, 0, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET entities/{entity}/levels", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    const Window window = WindowOf(arguments);
    return Json(window_.Shares(entity.Number1, 1, window.From, window.To, DateTime::UtcNow()));
  });

  // The event key operations answer with the entity and its key; the data stays as generated.
  On("DELETE entities/{entity}/eventkey", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    return Json(KeyedIntRecordB{entity.Number1, entity.Ref4});
  });
  On("POST entities/{entity}/eventkey", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    // Echoes the key that was sent without storing it; a later DELETE or refresh still answers
    // with the generated Ref4.
    return Json(KeyedIntRecordB{entity.Number1, arguments.RequiredText("key")});
  });
  On("POST entities/{entity}/refresh", [this](A arguments) {
    const auto& entity = Entity(arguments.Int32("entity"));
    return Json(KeyedIntRecordB{entity.Number1, entity.Ref4});
  });

  On("POST registrations", [this](A arguments) {
    // The body is read before the lock is taken and the number drawn, so a body that fails to read
    // uses up no id.
    CoreRecord record = arguments.Body<CoreRecord>();
    std::lock_guard lock(storedMutex_);
    // The server picks the id, overwriting any in the body: "registration-1", then
    // "registration-2". The counter only rises, so a deleted id is not given out again.
    record.TextOne = fmt::format("registration-{}", nextRegistration_++);
    registrations_.emplace(*record.TextOne, record);
    LogRegistration("created", *record.TextOne);
    return Json(record);
  });
  On("PUT registrations/{id}", [this](A arguments) {
    const std::string id = arguments.RequiredText("id");
    CoreRecord record = arguments.Body<CoreRecord>();
    std::lock_guard lock(storedMutex_);
    const auto found = registrations_.find(id);
    if (found == registrations_.end()) throw RequestError(404, "There is no such registration.");
    // The id of the path wins over one in the body, so the record always matches the key it is
    // stored under.
    record.TextOne = id;
    found->second = std::move(record);
    LogRegistration("updated", id);
    return NoContent();
  });
  On("DELETE registrations/{id}", [this](A arguments) {
    const std::string id = arguments.RequiredText("id");
    std::lock_guard lock(storedMutex_);
    if (registrations_.erase(id) == 0) throw RequestError(404, "There is no such registration.");
    LogRegistration("deleted", id);
    return NoContent();
  });

  On("GET subjects/{subject}/measurements", [this](A arguments) {
    const int64_t subject = arguments.Int64("subject");
    RequireSubject(subject);
    const Window window = WindowOf(arguments);
    // Measurements and trend differ only in the second argument, 0 here and 1 there; Entries is
    // told in the same way whether the number is an entity's or a subject's.
    return Json(window_.Measurements(subject, 0, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET subjects/{subject}/trend", [this](A arguments) {
    const int64_t subject = arguments.Int64("subject");
    RequireSubject(subject);
    const Window window = WindowOf(arguments);
    return Json(window_.Measurements(subject, 1, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET entities/{entity}/entries", [this](A arguments) {
    const auto& entity = Entity(arguments.Int64("entity"));
    const Window window = WindowOf(arguments);
    return Json(window_.Entries(entity.Number1, 0, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET entities/{entity}/statuses", [this](A arguments) {
    const auto& entity = Entity(arguments.Int64("entity"));
    const Window window = WindowOf(arguments);
    return Json(window_.Statuses(entity.Number1, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET subjects/{subject}/entries", [this](A arguments) {
    const int64_t subject = arguments.Int64("subject");
    RequireSubject(subject);
    const Window window = WindowOf(arguments);
    return Json(window_.Entries(subject, 1, window.From, window.To, DateTime::UtcNow()));
  });
  On("GET charts/distribution", [this](A arguments) {
    const Window window = WindowOf(arguments);
    return Json(window_.Distribution(arguments.RequiredText("kind"), window.From, window.To,
                                     DateTime::UtcNow()));
  });
  On("GET subjects", [this](A) { return Json(data_.Subjects); });
  On("GET parameters", [this](A) { return Json(data_.Parameters); });
  On("GET rights", [this](A) { return Json(data_.Rights); });
  On("GET window", [this](A arguments) {
    const Window window = WindowOf(arguments);
    return Json(window_.Window(window.From, window.To, DateTime::UtcNow()));
  });
  On("POST counters", [this](A arguments) {
    auto upload = arguments.Body<std::vector<CounterRecord>>();
    std::lock_guard lock(storedMutex_);
    // Each upload stays a list of its own, so CounterUploads shows what came in which request, in
    // the order stored.
    counterUploads_.push_back(std::move(upload));
    return NoContent();
  });
  On("POST records", [this](A arguments) {
    auto upload = arguments.Body<std::vector<DataRecord08>>();
    std::lock_guard lock(storedMutex_);
    recordUploads_.push_back(std::move(upload));
    return NoContent();
  });
  On("GET texts/{key}", [this](A arguments) {
    const std::string key = arguments.RequiredText("key");
    // No texts are stored: whatever key is asked for comes back as a list of one item that carries
    // the key itself.
    return Json(TextKeyList{
        key, std::vector<std::optional<TextKeyItem>>{TextKeyItem{key, std::nullopt, key}}});
  });
  On("GET strings", [this](A) {
    return Json(StringSetRecord{"Velkaro", "development server", "heat", "health", "system",
                                "alerts", "entities", "events", "subjects"});
  });
  On("DELETE items/{number}", [](A arguments) {
    // Nothing is deleted: the number is read and the answer is 204, whether or not such an item
    // was ever listed.
    arguments.Int64("number");
    return NoContent();
  });

  // Filters as the entity search does, but returns only Ref1 and Number1 of each match.
  const auto keys = [this](A arguments, const std::optional<std::string>& text) {
    const PageRequest request = PageOf(arguments, maxPageSize_);
    std::vector<KeyedIntRecordD> found;
    for (const auto& entity : data_.Entities) {
      if (text && !platform::core::ContainsIgnoreCase(*entity.Ref1, *text)) continue;
      found.push_back({entity.Ref1, entity.Number1});
    }
    return Json(Slice<PageEnvelope<KeyedIntRecordD>>(found, request));
  };
  On("GET keys", [keys](A arguments) { return keys(arguments, std::nullopt); });
  On("GET keys/search", [keys](A arguments) { return keys(arguments, arguments.Text("text")); });
}

// Returns a copy made under the lock, so the caller can use it while Advance changes the data. The
// accessors below do the same under storedMutex_.
std::vector<WorkspaceInfo> ApiHandlers::Workspaces() const {
  std::shared_lock lock(dataMutex_);
  return data_.Workspaces;
}

// Waits until running requests have finished and keeps new ones out until the cache is empty too.
// Releasing dataMutex_ before the clear would let a request be answered with a page of the old
// data.
void ApiHandlers::Advance(int32_t count) {
  std::unique_lock lock(dataMutex_);
  data_.Advance(count, DateTime::UtcNow());
  std::lock_guard pages(pagesMutex_);
  pages_.clear();
}

std::vector<std::vector<CounterRecord>> ApiHandlers::CounterUploads() const {
  std::lock_guard lock(storedMutex_);
  return counterUploads_;
}

std::vector<std::vector<DataRecord08>> ApiHandlers::RecordUploads() const {
  std::lock_guard lock(storedMutex_);
  return recordUploads_;
}

std::map<std::string, CoreRecord> ApiHandlers::Registrations() const {
  std::lock_guard lock(storedMutex_);
  return registrations_;
}

// Afterwards a PUT or DELETE with this id gets a 404, which lets a test see how the app copes with
// a lost registration.
bool ApiHandlers::DropRegistration(const std::string& id) {
  std::lock_guard lock(storedMutex_);
  if (registrations_.erase(id) == 0) return false;
  LogRegistration("dropped", id);
  return true;
}

}  // namespace velkaro::devserver
