/*
 * Joins a row's key, text and value into one line; the wording sits in the arguments, not in the
 * format.
 */
#include "server/records/FlattenedRow.h"

#include "platform/core/Format.h"

namespace velkaro {

std::string FlattenedRow::ToString() const {
  return platform::core::Format("{0}{1}{2}{3}{4}{5}",
                                {"Parent ", ParentKey, ", child ", ChildText, ": ", ChildValue});
}

}  // namespace velkaro
