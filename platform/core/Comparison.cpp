/*
 * Orders two boxed values by their kinds at run time, then hands the unboxed contents to the typed
 * CompareValues template or to CompareNumbers. Absent values are settled first, then numbers of
 * possibly different kinds; whatever is left must share one kind.
 */
#include "platform/core/Comparison.h"

#include "platform/core/Error.h"

namespace platform::core {
namespace {

bool IsNumber(ValueKind kind) {
  return kind == ValueKind::Int32 || kind == ValueKind::Int64 || kind == ValueKind::Double;
}

// The value must be an Int32 or an Int64.
int64_t WholeNumber(const Value& value) {
  return value.Kind() == ValueKind::Int32 ? value.As<int32_t>() : value.As<int64_t>();
}

double Number(const Value& value) {
  return value.Kind() == ValueKind::Double ? value.As<double>()
                                           : static_cast<double>(WholeNumber(value));
}

[[noreturn]] void ThrowIncomparable() {
  throw ArgumentError("The two values are of kinds that do not compare with each other.");
}

}  // namespace

int CompareValues(const Value& a, const Value& b) {
  if (a.IsAbsent() || b.IsAbsent()) return a.IsAbsent() ? (b.IsAbsent() ? 0 : -1) : 1;
  const ValueKind kind = a.Kind();
  if (IsNumber(kind) && IsNumber(b.Kind())) {
    // One double turns both sides into doubles, so 2 against 2.5 gives -1. Two whole numbers stay
    // in 64 bits, where large neighbours remain distinct.
    if (kind == ValueKind::Double || b.Kind() == ValueKind::Double) {
      return detail::CompareNumbers(Number(a), Number(b));
    }
    return detail::CompareNumbers(WholeNumber(a), WholeNumber(b));
  }
  if (kind != b.Kind()) ThrowIncomparable();
  switch (kind) {
    case ValueKind::Bool:
      return CompareValues(a.As<bool>(), b.As<bool>());
    case ValueKind::Text:
      return CompareValues(a.As<std::string>(), b.As<std::string>());
    case ValueKind::DateTime:
      return CompareValues(a.As<DateTime>(), b.As<DateTime>());
    case ValueKind::TimeSpan:
      return CompareValues(a.As<TimeSpan>(), b.As<TimeSpan>());
    case ValueKind::Enum:
      // Equal numbers of two different enumerations must not pass for equal values.
      if (a.EnumType() != b.EnumType()) ThrowIncomparable();
      return detail::CompareNumbers(a.EnumNumber(), b.EnumNumber());
    default:
      ThrowIncomparable();
  }
}

}  // namespace platform::core
