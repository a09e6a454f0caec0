#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <vector>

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

}  // namespace velkaro
