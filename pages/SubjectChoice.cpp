/*
 * Seeds a row from a copied record, with empty text when Ref1 is missing, and returns that copy
 * with the row's flag.
 */
#include "pages/SubjectChoice.h"

namespace velkaro {

SubjectChoice::SubjectChoice(const DataRecord43& record)
    : Text(this, "Text", record.Ref1.value_or("")),
      Flag(this, "Flag", record.Flag),
      record_(record) {}

DataRecord43 SubjectChoice::Record() const {
  DataRecord43 record = record_;
  record.Flag = Flag.Get();
  return record;
}

}  // namespace velkaro
