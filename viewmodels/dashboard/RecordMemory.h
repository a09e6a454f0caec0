#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <utility>

namespace velkaro {

// The memory of the dashboard's joined records and of a join's own tables, kept from one load to
// the next: the blocks of a load's records, released after the next reset, serve a later load on
// whichever pool thread, so a reload neither asks the system for fresh pages nor faults them in.
// It lives as long as the process. Any thread.
class RecordMemory final : public std::pmr::memory_resource {
 public:
  static RecordMemory& Instance();

  // A T built in this memory.
  template <class T, class... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(&Instance()),
                                   std::forward<Args>(args)...);
  }

 private:
  RecordMemory() = default;

  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::mutex mutex_;
  std::pmr::unsynchronized_pool_resource pool_;
};

}  // namespace velkaro
