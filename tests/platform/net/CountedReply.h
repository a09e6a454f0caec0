#pragma once

#include <boost/describe.hpp>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/async/Task.h"

namespace platform::net::tests {

// A reply that counts its copies, to show where a value is handed over instead.
struct CountedReply {
  std::vector<int32_t> Items;

  CountedReply() = default;
  explicit CountedReply(std::vector<int32_t> items) : Items(std::move(items)) {}
  CountedReply(const CountedReply& other) : Items(other.Items) { ++Copies; }
  CountedReply(CountedReply&&) = default;
  CountedReply& operator=(const CountedReply& other) {
    Items = other.Items;
    ++Copies;
    return *this;
  }
  CountedReply& operator=(CountedReply&&) = default;

  static inline int Copies = 0;
};
BOOST_DESCRIBE_STRUCT(CountedReply, (), (Items))

// The only awaiter of the reply.
inline async::Task<std::size_t> CountItems(async::Task<CountedReply> reply) {
  const CountedReply read = co_await std::move(reply).ResumeOffMain();
  co_return read.Items.size();
}

}  // namespace platform::net::tests
