/*
 * Downloads collections through an IServerApi client and submits the token form through an
 * IServerAuxApi client. The paged methods differ only in the request and log wording they hand to
 * DownloadAllPages, which fetches page after page and gathers the items; the other downloads make
 * a single request. Both form methods go through Submit. Nothing is kept between calls: a download
 * holds its client and items in its own coroutine, so a caller gets the complete result or a
 * failure, never a part.
 */
#include "server/PagedSyncService.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "platform/net/UrlEncoding.h"
#include "server/QueryDateText.h"

namespace velkaro {
namespace {

using platform::async::Task;

void PagedSyncLog(const std::string& text) {
  platform::locator::Locator::Current().GetDefaultLogger()->Info(text);
}

// What a download writes: the start and end lines of the entity downloads, and the name of
// what each page line counts.
struct DownloadLog {
  bool Bracketed;
  std::string_view Counted;
};

constexpr DownloadLog kEntities{true, "entities"};
constexpr DownloadLog kDetails{false, "details"};
constexpr DownloadLog kEvents{false, "events"};

// Takes the collection type from the envelope's Items member, so one loop can return the right
// vector for each envelope.
template <class Envelope>
using ItemsOf = decltype(Envelope::Items);

// The largest collection the app is made for.
constexpr int64_t kReserveLimit =
    int64_t{PagedSyncService::MaxPages} * PagedSyncService::PageSize / 10;

// Asks the client for one page.
template <class Envelope>
using PageRequest = std::function<Task<Envelope>(IServerApi&, int32_t)>;

// The paging rule, for every envelope type.
template <class Envelope>
Task<ItemsOf<Envelope>> DownloadAllPages(std::shared_ptr<IServerApi> client,
                                         PageRequest<Envelope> request, DownloadLog log) {
  // The client and the request are by-value parameters, so the coroutine keeps both alive while it
  // waits for a page.
  if (!client) throw platform::core::ArgumentMissingError("client");
  if (log.Bracketed) PagedSyncLog("Downloading the entities.");
  ItemsOf<Envelope> items;
  for (int32_t page = 1;; ++page) {
    // Bounds the loop if the server never sends a short or empty page. The check comes before the
    // request, so page MaxPages is still fetched, and a short page there ends the download
    // normally; page - 1 in the message is the number of pages fetched.
    if (page > PagedSyncService::MaxPages) {
      throw platform::core::InvalidOperationError(
          fmt::format("The download of {} did not end within {} pages.", log.Counted, page - 1));
    }
    // Resuming off the main thread keeps the gathering and logging of what may be many items away
    // from it.
    Envelope reply = co_await request(*client, page).ResumeOffMain();
    const auto count = static_cast<int64_t>(reply.Items.size());
    // An empty page ends a collection that fills its last page exactly: with 200 items in pages of
    // 100, pages 1 and 2 are full and page 3 is empty.
    if (count <= 0) break;
    // Room for the whole collection once, as far as the stated count is believable.
    if (page == 1) {
      // The clamp comes before the cast because a negative total would turn into a huge size_t.
      // The total only sets the reserved room; a larger collection still grows the vector.
      items.reserve(static_cast<size_t>(std::clamp<int64_t>(reply.TotalCount, 0, kReserveLimit)));
    }
    // The records are moved, not copied, which is why the count was taken from the reply
    // beforehand and the reply's items are not read again.
    items.insert(items.end(), std::make_move_iterator(reply.Items.begin()),
                 std::make_move_iterator(reply.Items.end()));
    PagedSyncLog(
        fmt::format("{} of {} {} downloaded.", items.size(), reply.TotalCount, log.Counted));
    // Compares with the page size the reply states, not the one asked for: if the server cuts
    // pages to 50, a page of 50 is full and the loop goes on, while 49 ends it and saves a
    // request.
    if (count < reply.PageSize) break;
  }
  if (log.Bracketed) PagedSyncLog("The entities are downloaded.");
  co_return items;
}

// An ordinary function, not a coroutine: the entries may be a temporary of the caller, and their
// values are copied into the form before the call returns. The order of the entries becomes the
// order of the fields.
Task<TokenReply> Submit(
    const std::shared_ptr<IServerAuxApi>& client,
    const std::vector<std::pair<std::string_view, std::optional<std::string>>>& entries) {
  try {
    if (!client) throw platform::core::ArgumentMissingError("client");
    platform::net::FormFields form;
    for (const auto& [key, value] : entries) {
      // A missing value fails under its field's key before anything is sent; an empty text is not
      // missing and goes into the form.
      if (!value) throw platform::core::ArgumentMissingError(std::string(key));
      form.emplace_back(std::string(key), *value);
    }
    return client->AuxOperation(std::move(form));
  } catch (...) {
    // Turns a throw into a failed task, so callers meet every failure in one place, when they
    // await.
    return Task<TokenReply>::FromError(std::current_exception());
  }
}

}  // namespace

Task<std::vector<MainEntityRecord>> PagedSyncService::DownloadAllPagesA(
    std::shared_ptr<IServerApi> client) {
  return DownloadAllPages<PageEnvelope<MainEntityRecord>>(
      std::move(client),
      [](IServerApi& api, int32_t page) { return api.Operation02(page, PageSize); }, kEntities);
}

Task<std::vector<MainEntityRecord>> PagedSyncService::DownloadAllPagesSinceA(
    std::shared_ptr<IServerApi> client, platform::core::DateTime since) {
  return DownloadAllPages<PageEnvelope<MainEntityRecord>>(
      std::move(client),
      [since](IServerApi& api, int32_t page) {
        // The date is captured by value because the request runs after this method has returned;
        // it is written anew, from the same value, for each page.
        return api.Operation05(page, PageSize, QueryDateText(since));
      },
      kEntities);
}

Task<std::vector<DetailRecord>> PagedSyncService::DownloadAllPagesB(
    std::shared_ptr<IServerApi> client) {
  return DownloadAllPages<PageEnvelope4<DetailRecord>>(
      std::move(client),
      [](IServerApi& api, int32_t page) { return api.Operation07(page, PageSize); }, kDetails);
}

Task<std::vector<EventRecord>> PagedSyncService::DownloadAllPagesC(
    std::shared_ptr<IServerApi> client) {
  return DownloadAllPages<PageEnvelope<EventRecord>>(
      std::move(client),
      [](IServerApi& api, int32_t page) { return api.Operation09(page, PageSize); }, kEvents);
}

Task<std::vector<EventRecord>> PagedSyncService::DownloadAllPagesSinceC(
    std::shared_ptr<IServerApi> client, platform::core::DateTime since) {
  return DownloadAllPages<PageEnvelope<EventRecord>>(
      std::move(client),
      [since](IServerApi& api, int32_t page) {
        return api.Operation10(page, PageSize, QueryDateText(since));
      },
      kEvents);
}

Task<std::vector<TextMappedRecord>> PagedSyncService::DownloadWholeListD(
    std::shared_ptr<IServerApi> client) {
  if (!client) throw platform::core::ArgumentMissingError("client");
  // One request brings the whole list, so neither the page limit nor the progress lines apply.
  co_return co_await client->Operation06().ResumeOffMain();
}

Task<std::vector<DataRecord43>> PagedSyncService::DownloadWholeListE(
    std::shared_ptr<IServerApi> client) {
  if (!client) throw platform::core::ArgumentMissingError("client");
  co_return co_await client->Operation27().ResumeOffMain();
}

Task<std::vector<FlattenedRow>> PagedSyncService::DownloadFlattenedRows(
    std::shared_ptr<IServerApi> client) {
  if (!client) throw platform::core::ArgumentMissingError("client");
  const ParentValueList reply = co_await client->Operation28().ResumeOffMain();
  std::vector<FlattenedRow> rows;
  for (const ParentValueRecord& parent : reply.Items) {
    for (const ChildValueRecord& child : parent.Children) {
      // The parent's key is repeated for each child: a parent with two children gives two rows,
      // and one without children gives none. Rows keep the order of the reply.
      rows.push_back(FlattenedRow{parent.Key, child.Text, child.Value});
    }
  }
  co_return rows;
}

Task<TokenReply> PagedSyncService::SubmitForm(std::shared_ptr<IServerAuxApi> client,
                                              std::optional<std::string> userName,
                                              std::optional<std::string> password) {
  return Submit(client, {{FormKindKey, std::string(FormKind)},
                         {UserNameKey, std::move(userName)},
                         {PasswordKey, std::move(password)}});
}

Task<TokenReply> PagedSyncService::SubmitFormWithExtra(std::shared_ptr<IServerAuxApi> client,
                                                       std::optional<std::string> userName,
                                                       std::optional<std::string> password,
                                                       std::optional<std::string> workspace) {
  // The workspace comes last, after the same three fields as in SubmitForm. If it is none, the
  // submission fails; it does not fall back to the shorter form.
  return Submit(client, {{FormKindKey, std::string(FormKind)},
                         {UserNameKey, std::move(userName)},
                         {PasswordKey, std::move(password)},
                         {WorkspaceKey, std::move(workspace)}});
}

}  // namespace velkaro
