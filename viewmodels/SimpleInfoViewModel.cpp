/*
 * Fills a list from a local table while the object is being constructed, moving each row into a
 * shared immutable record. The outcome goes to the debug output and no reading error reaches the
 * caller.
 */
#include "viewmodels/SimpleInfoViewModel.h"

#include <exception>
#include <utility>

#include "platform/core/Error.h"
#include "platform/locator/DebugOutput.h"
#include "platform/sql/TableQuery.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"

namespace velkaro {

using platform::locator::DebugOutput;

SimpleInfoViewModel::SimpleInfoViewModel()
    : Title(this, "Title", TextResourceSet3::SimpleInfoTitleText().value_or("")) {
  DefineProperty<std::shared_ptr<RecordList>>("Records", [this] { return Records; });
  try {
    LocalDatabase::Connection().Table<MainEntityRecord>().ForEach([this](MainEntityRecord&& row) {
      Records->Add(std::make_shared<const MainEntityRecord>(std::move(row)));
    });
  } catch (...) {
    DebugOutput::WriteLine(platform::core::MessageOf(std::current_exception()));
    // Leaves early so that the line saying all records are read does not follow a partial reading.
    return;
  }
  DebugOutput::WriteLine(RecordsLoadedText);
}

}  // namespace velkaro
