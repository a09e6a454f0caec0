#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/DateTime.h"
#include "server/IServerApi.h"
#include "server/IServerAuxApi.h"
#include "server/records/FlattenedRow.h"

namespace velkaro {

// Downloads and form submissions over the server's REST clients; no state, no instance.
//
// Paged downloads fetch pages 1, 2, ... of PageSize items and return the items of all pages in
// order. They go on while a page holds at least the page size its reply states and stop at an
// empty page. A failing page, a page without its list or with a null item, a page of more items
// than PageSize (the client refuses it), and a download that has not ended after MaxPages pages
// fail the whole download: no items are returned. Every step after an await runs off the main
// thread.
class PagedSyncService {
 public:
  static constexpr int32_t PageSize = 5000;
  // A million items, ten times the largest collection the app is made for: a server that
  // ignores the page number or states no usable page size cannot keep a download going.
  static constexpr int32_t MaxPages = 200;

  // The token form: the kind under the first key, then user name and password; the password's
  // key is the kind's text.
  static constexpr std::string_view FormKindKey = "grant_type";
  static constexpr std::string_view FormKind = "password";
  static constexpr std::string_view UserNameKey = "username";
  static constexpr std::string_view PasswordKey = FormKind;
  static constexpr std::string_view WorkspaceKey = "workspace";

  PagedSyncService() = delete;

  static platform::async::Task<std::vector<MainEntityRecord>> DownloadAllPagesA(
      std::shared_ptr<IServerApi> client);
  // Only the entities changed at or after since.
  static platform::async::Task<std::vector<MainEntityRecord>> DownloadAllPagesSinceA(
      std::shared_ptr<IServerApi> client, platform::core::DateTime since);
  static platform::async::Task<std::vector<DetailRecord>> DownloadAllPagesB(
      std::shared_ptr<IServerApi> client);
  static platform::async::Task<std::vector<EventRecord>> DownloadAllPagesC(
      std::shared_ptr<IServerApi> client);
  static platform::async::Task<std::vector<EventRecord>> DownloadAllPagesSinceC(
      std::shared_ptr<IServerApi> client, platform::core::DateTime since);

  // One request each.
  static platform::async::Task<std::vector<TextMappedRecord>> DownloadWholeListD(
      std::shared_ptr<IServerApi> client);
  static platform::async::Task<std::vector<DataRecord43>> DownloadWholeListE(
      std::shared_ptr<IServerApi> client);
  // One row per child of each parameter group, in order.
  static platform::async::Task<std::vector<FlattenedRow>> DownloadFlattenedRows(
      std::shared_ptr<IServerApi> client);

  // The token requests: user name and password, and with a workspace its RefreshText. A missing
  // text fails the task with ArgumentMissingError.
  static platform::async::Task<TokenReply> SubmitForm(std::shared_ptr<IServerAuxApi> client,
                                                      std::optional<std::string> userName,
                                                      std::optional<std::string> password);
  static platform::async::Task<TokenReply> SubmitFormWithExtra(
      std::shared_ptr<IServerAuxApi> client, std::optional<std::string> userName,
      std::optional<std::string> password, std::optional<std::string> workspace);
};

}  // namespace velkaro
