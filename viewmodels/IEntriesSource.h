#pragma once

#include <memory>

#include "platform/rx/IReadOnlyObservableList.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// A view model that offers a live list of entities, for the list pages that show any of them.
class IEntriesSource {
 public:
  using RecordPtr = std::shared_ptr<const MainEntityRecord>;

  virtual ~IEntriesSource() = default;

  // The same list for the view model's whole life; it announces its changes on the main thread.
  virtual const platform::rx::IReadOnlyObservableList<RecordPtr>& Entries() const = 0;
};

}  // namespace velkaro
