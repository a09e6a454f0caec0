#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <vector>

#include "platform/json/RecordOptions.h"

namespace velkaro {

// One page of a paged reply. Paging goes on while a page holds at least PageSize items.
template <class Item>
struct PageEnvelope {
  // Of the whole collection, as the server counts it.
  int32_t TotalCount{};
  int32_t Page{};
  // The page size the server applied.
  int32_t PageSize{};
  std::vector<Item> Items{};

  BOOST_DESCRIBE_CLASS(PageEnvelope, (), (TotalCount, Page, PageSize, Items), (), ())
};

// A page without its list is no page: reading it fails instead of ending a download early.
template <class Item>
platform::json::RecordOptions RecordOptionsOf(std::type_identity<PageEnvelope<Item>>) {
  return {.Members = {{"Items", {.Required = true}}}};
}

}  // namespace velkaro
