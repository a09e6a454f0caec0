#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <vector>

#include "platform/json/RecordOptions.h"

namespace velkaro {

// A page reply with a fourth number ahead of the items.
template <class Item>
struct PageEnvelope4 {
  int32_t TotalCount{};
  int32_t Page{};
  int32_t PageSize{};
  int32_t Number4{};
  std::vector<Item> Items{};

  BOOST_DESCRIBE_CLASS(PageEnvelope4, (), (TotalCount, Page, PageSize, Number4, Items), (), ())
};

// A page without its list is no page: reading it fails instead of ending a download early.
template <class Item>
platform::json::RecordOptions RecordOptionsOf(std::type_identity<PageEnvelope4<Item>>) {
  return {.Members = {{"Items", {.Required = true}}}};
}

}  // namespace velkaro
