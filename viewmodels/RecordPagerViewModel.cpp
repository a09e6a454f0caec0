/*
 * Holds a list of records and a position in it, and steps the position back and forth. LoadRecords
 * fills the list and places Index; the two commands move Index within the bounds. Current and
 * CurrentTitle store nothing but work out their result from Items and Index at each call. The
 * user's rights are read once, in the constructor.
 */
#include "viewmodels/RecordPagerViewModel.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/ICommand.h"
#include "platform/rx/Map.h"
#include "platform/rx/WhenAny.h"
#include "server/ICurrentContextService.h"
#include "util/ValueFormats.h"
#include "viewmodels/RecordDetailViewModel.h"

namespace velkaro {

using platform::rx::ReactiveCommand;

namespace {

// Signed, so that an empty list has no last position to step to.
bool HasNext(int32_t index, std::size_t count) {
  // With 3 records, index 1 gives 1 < 2 and can step, index 2 gives 2 < 2 and cannot. An empty
  // list gives 0 < -1, which is false; unsigned arithmetic would wrap to a huge count and allow
  // the step.
  return static_cast<int64_t>(index) < static_cast<int64_t>(count) - 1;
}

}  // namespace

// The initialisers of the commands use Index and Items, which must therefore stay declared before
// them in the class.
RecordPagerViewModel::RecordPagerViewModel()
    : Icon(this, "Icon", std::string(RecordDetailViewModel::IconName)),
      PreviousCommand(ReactiveCommand<>::Create(
          [this] {
            if (Index.Get() > 0) Index.Set(Index.Get() - 1);
          },
          {.CanExecute = platform::rx::WhenAny(Index) |
                         platform::rx::Map([](int32_t index) { return index > 0; })})),
      NextCommand(ReactiveCommand<>::Create(
          [this] {
            // The bound is checked again at the step itself, apart from CanExecute. CanExecute
            // follows the count as well as the index, because a new list can change the count
            // while Index stays the same.
            if (HasNext(Index.Get(), Items->Count())) Index.Set(Index.Get() + 1);
          },
          {.CanExecute = platform::rx::CombineLatest(platform::rx::WhenAny(Index),
                                                     Items->CountChanges(), &HasNext)})) {
  DefineProperty<std::shared_ptr<RecordList>>("Items", [this] { return Items; });
  DefineProperty<std::shared_ptr<const MainEntityRecord>>("Current", [this] { return Current(); });
  DefineProperty<std::string>("CurrentTitle", [this] { return CurrentTitle(); });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("PreviousCommand",
                                                          [this] { return PreviousCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("NextCommand",
                                                          [this] { return NextCommand; });
  const auto context = platform::locator::Locator::Current().GetService<ICurrentContextService>();
  // Without a context service both rights count as not held.
  HasRightOne.Set(context && context->HasRight(1));
  HasRightTwo.Set(context && context->HasRight(2));
}

std::shared_ptr<const MainEntityRecord> RecordPagerViewModel::Current() const {
  const int32_t index = Index.Get();
  // Also covers the empty list, where Index is 0 but no record exists.
  if (index < 0 || static_cast<std::size_t>(index) >= Items->Count()) return nullptr;
  return Items->At(static_cast<std::size_t>(index));
}

std::string RecordPagerViewModel::CurrentTitle() const {
  const std::shared_ptr<const MainEntityRecord> current = Current();
  return platform::core::Format(DetailValueFormat,
                                {current ? current->OptionalNumber1 : std::nullopt});
}

void RecordPagerViewModel::LoadRecords(std::vector<std::shared_ptr<const MainEntityRecord>> records,
                                       const std::shared_ptr<const MainEntityRecord>& record) {
  Items->Clear();
  // Until Index is set below, it still holds the position in the old list and may point at another
  // record or past the end; Current checks the range for that reason.
  Items->AddRange(std::move(records));
  const auto& items = Items->Items();
  // Compares pointers, so another object with equal fields is not found and leads to the first
  // position.
  const auto found = std::find(items.begin(), items.end(), record);
  if (found == items.end()) {
    if (record) {
      platform::locator::Locator::Current().GetLogger<RecordPagerViewModel>()->Warn(
          "The record to show is not in the list; showing the first one.");
    }
    Index.Set(0);
    return;
  }
  Index.Set(static_cast<int32_t>(found - items.begin()));
}

}  // namespace velkaro
