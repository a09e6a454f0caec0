#include "viewmodels/dashboard/RecordMemory.h"

namespace velkaro {

RecordMemory& RecordMemory::Instance() {
  // Never destroyed: records released during the process's exit still give their blocks back.
  static RecordMemory* const memory = new RecordMemory();
  return *memory;
}

void* RecordMemory::do_allocate(std::size_t bytes, std::size_t alignment) {
  const std::lock_guard lock(mutex_);
  return pool_.allocate(bytes, alignment);
}

void RecordMemory::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
  const std::lock_guard lock(mutex_);
  pool_.deallocate(block, bytes, alignment);
}

}  // namespace velkaro
