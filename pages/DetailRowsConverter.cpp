/*
 * Turns a boxed row list into boxed items that a list view can show one by one, in the list's
 * order. Conversion back is refused by throwing.
 */
#include "pages/DetailRowsConverter.h"

#include <memory>
#include <vector>

#include "platform/core/Error.h"
#include "platform/rx/ValueBoxing.h"
#include "platform/ui/NamedObjects.h"
#include "viewmodels/RecordDetailViewModel.h"

namespace velkaro {

using platform::core::Value;

Value DetailRowsConverter::Convert(const Value& value, std::type_index, const Value&,
                                   const platform::core::Culture&) const {
  auto items = std::make_shared<std::vector<Value>>();
  // A value that doesn't unbox to a row list skips the loop, so the result is an empty list rather
  // than an absent value.
  if (const auto rows = platform::rx::Unbox<RecordDetailViewModel::RowList>(value)) {
    items->reserve(rows->size());
    for (const DetailRow& row : *rows) {
      // Each item owns a copy of its row, so it doesn't depend on the source list staying alive.
      items->push_back(platform::ui::BoxObject(std::make_shared<const DetailRow>(row)));
    }
  }
  return Value(std::shared_ptr<const std::vector<Value>>(std::move(items)));
}

Value DetailRowsConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                       const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
