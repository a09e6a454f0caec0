/*
 * Defines a small item service in three forms that must agree: an abstract interface, a table of
 * operation descriptions, and a client that implements the interface by passing an operation's
 * name and arguments to Invoke. The table holds the HTTP side (method, path template, where each
 * argument goes, reply type), so the client methods carry none of it. The records are described to
 * Boost so that their members can be listed at compile time.
 */
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/net/RestClient.h"

namespace platform::net::tests {

struct ItemRecord {
  int32_t Id = 0;
  std::string Name;
  // Empty means no price, which the defaulted comparison keeps distinct from a price of 0.
  std::optional<double> Price;

  bool operator==(const ItemRecord&) const = default;
};
// The empty parentheses say there are no bases. A field added to the struct but not listed here
// stays invisible to code that walks the described members, though operator== compares it.
BOOST_DESCRIBE_STRUCT(ItemRecord, (), (Id, Name, Price))

struct TokenRecord {
  std::string AccessToken;
  int32_t ExpiresIn = 0;
};
BOOST_DESCRIBE_STRUCT(TokenRecord, (), (AccessToken, ExpiresIn))

// A small interface in the shape of the app's server interfaces: overloads of one name,
// argument-less operations, path, query, JSON and form bodies, and authorized operations.
class IItemApi {
 public:
  virtual ~IItemApi() = default;
  virtual async::Task<std::vector<ItemRecord>> ListItems() = 0;
  virtual async::Task<ItemRecord> GetItem(std::optional<std::string> key) = 0;
  virtual async::Task<std::vector<ItemRecord>> Search(std::optional<std::string> text,
                                                      int32_t page) = 0;
  virtual async::Task<std::vector<ItemRecord>> Search(int32_t page) = 0;
  virtual async::Task<ItemRecord> CreateItem(ItemRecord item) = 0;
  virtual async::Task<> DeleteItem(int64_t id) = 0;
  virtual async::Task<TokenRecord> RequestToken(FormFields form) = 0;
};

inline std::vector<OperationDescription> ItemApiOperations() {
  using D = OperationDescription;
  // Names alone do not identify an entry: the two Search entries differ in their arguments and
  // path. Parameters stand in the order of the C++ arguments, so text comes before page both here
  // and in the client's call.
  return {
      D("ListItems", HttpMethod::Get, "items")
          .Authorization("Bearer")
          .Returns<std::vector<ItemRecord>>(),
      D("GetItem", HttpMethod::Get, "items/{key}").Path<std::string>("key").Returns<ItemRecord>(),
      D("Search", HttpMethod::Get, "items/search")
          .Query<std::string>("text")
          .Query<int32_t>("page")
          .Returns<std::vector<ItemRecord>>(),
      D("Search", HttpMethod::Get, "items/all")
          .Query<int32_t>("page")
          .Returns<std::vector<ItemRecord>>(),
      D("CreateItem", HttpMethod::Post, "items")
          .JsonBody<ItemRecord>()
          .Authorization("Bearer")
          .Returns<ItemRecord>(),
      D("DeleteItem", HttpMethod::Delete, "items/{id}").Path<int64_t>("id").Authorization("Bearer"),
      D("RequestToken", HttpMethod::Post, "token").FormBody().Returns<TokenRecord>(),
  };
}

class ItemApiClient final : public RestClient, public IItemApi {
 public:
  using RestClient::RestClient;

  async::Task<std::vector<ItemRecord>> ListItems() override {
    return Invoke<std::vector<ItemRecord>>("ListItems");
  }
  async::Task<ItemRecord> GetItem(std::optional<std::string> key) override {
    return Invoke<ItemRecord>("GetItem", key);
  }
  async::Task<std::vector<ItemRecord>> Search(std::optional<std::string> text,
                                              int32_t page) override {
    return Invoke<std::vector<ItemRecord>>("Search", text, page);
  }
  async::Task<std::vector<ItemRecord>> Search(int32_t page) override {
    return Invoke<std::vector<ItemRecord>>("Search", page);
  }
  async::Task<ItemRecord> CreateItem(ItemRecord item) override {
    return Invoke<ItemRecord>("CreateItem", item);
  }
  // The description of this operation has no Returns, which matches the void here.
  async::Task<> DeleteItem(int64_t id) override { return Invoke<void>("DeleteItem", id); }
  async::Task<TokenRecord> RequestToken(FormFields form) override {
    return Invoke<TokenRecord>("RequestToken", form);
  }

  // A call whose declared reply type differs from the description's.
  async::Task<int32_t> MistypedListItems() const { return Invoke<int32_t>("ListItems"); }
};

}  // namespace platform::net::tests
