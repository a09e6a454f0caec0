/*
 * Walks the tree of causes depth first into one string. Under finds what lies beneath an error and
 * calls Write for each cause, which describes it and calls Under again. The count is shared by the
 * whole walk, so depth and breadth use up the same bound.
 */
#include "platform/locator/ErrorCauses.h"

#include "platform/core/Error.h"
#include "platform/locator/LogText.h"

namespace platform::locator {
namespace {

class CauseWriter {
 public:
  void Under(const std::exception& error) {
    if (const auto* aggregate = dynamic_cast<const core::AggregateError*>(&error)) {
      if (aggregate->InnerErrors().empty()) return;
      text_ += " [";
      const char* separator = "";
      for (const std::exception_ptr& member : aggregate->InnerErrors()) {
        text_ += separator;
        separator = "; ";
        // Leaves the loop, not the method, so the bracket is still closed.
        if (!Write(member)) break;
      }
      text_ += "]";
    } else if (const auto* known = dynamic_cast<const core::Error*>(&error);
               known && known->Inner()) {
      text_ += " > ";
      Write(known->Inner());
    }
  }

  std::string Take() { return std::move(text_); }

 private:
  // False once the bound is reached, with the mark written instead.
  bool Write(const std::exception_ptr& cause) {
    // With a bound of 8, the ninth cause is replaced by the mark.
    if (written_ == MaxCauses) {
      text_ += "…";
      return false;
    }
    ++written_;
    text_ +=
        core::DescribeCaught(cause) + ": " + TruncateForLog(core::MessageOf(cause), MaxCauseBytes);
    try {
      // Rethrowing gives access to the object behind the pointer, whose type Under needs.
      std::rethrow_exception(cause);
    } catch (const std::exception& inner) {
      Under(inner);
    } catch (...) {
      // Nothing lies under what is no exception.
    }
    return true;
  }

  std::string text_;
  std::size_t written_ = 0;
};

}  // namespace

// The error itself is not described, only what lies under it.
std::string CausesOf(const std::exception& error) {
  CauseWriter writer;
  writer.Under(error);
  return writer.Take();
}

}  // namespace platform::locator
