/*
 * Builds the error types and turns caught exceptions into text. Each Error records its stack while
 * being constructed, so creating one costs a stack walk even if it is never thrown. Code that
 * holds only an exception_ptr learns the type inside by rethrowing it and catching it again, which
 * is how flattening, type names and messages work here.
 */
#include "platform/core/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/TypeName.h"

namespace platform::core {
namespace {

// One line per frame, innermost first, skipping the error constructors themselves.
std::string CaptureStack() {
  // On deeper stacks the outermost frames are lost, since backtrace fills the array from the
  // innermost call outwards.
  constexpr int kMaxFrames = 48;
  constexpr int kSkippedFrames = 2;
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // backtrace_symbols returns a single malloc block holding both pointers and strings, so one free
  // releases it all. It gives null on failure, and the error then simply has no stack text.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  std::string text;
  if (!symbols) return text;
  for (int i = kSkippedFrames; i < count; ++i) {
    std::string line = symbols.get()[i];
    // "binary(mangled+0x1f) [0x...]": demangle the part between '(' and '+'.
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // A frame without a symbol, such as "app(+0x1f)", has nothing between the marks and is kept as
    // it is.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      line = line.substr(0, open + 1) + Demangle(line.substr(open + 1, plus - open - 1).c_str()) +
             line.substr(plus);
    }
    text += "   at " + line + "\n";
  }
  return text;
}

}  // namespace

Error::Error(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)), stack_(CaptureStack()) {}

const char* Error::what() const noexcept { return message_.c_str(); }

std::string Error::TypeName() const { return DemangledName(typeid(*this)); }

ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, std::string message)
    : ArgumentError(std::move(message) + " (Parameter '" + paramName + "')"),
      paramName_(std::move(paramName)) {}

ArgumentMissingError::ArgumentMissingError(std::string paramName)
    : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')"),
      paramName_(std::move(paramName)) {}

PlatformError::PlatformError(std::string name, std::string reason)
    : Error(std::move(reason)), name_(std::move(name)) {}

AggregateError::AggregateError(std::vector<std::exception_ptr> inner, std::string message)
    : Error(std::move(message), inner.empty() ? nullptr : inner.front()),
      inner_(std::move(inner)) {}

// Walks the tree with an explicit stack, pushing children in reverse so the first is popped first.
// For [A, [B, C], D], A is taken, the nested aggregate is replaced by C and B on top of D, and the
// result is A, B, C, D. An empty nested aggregate vanishes.
AggregateError AggregateError::Flatten() const {
  std::vector<std::exception_ptr> flat;
  std::vector<std::exception_ptr> pending(inner_.rbegin(), inner_.rend());
  while (!pending.empty()) {
    auto next = pending.back();
    pending.pop_back();
    try {
      std::rethrow_exception(next);
    } catch (const AggregateError& nested) {
      pending.insert(pending.end(), nested.inner_.rbegin(), nested.inner_.rend());
    } catch (...) {
      flat.push_back(next);
    }
  }
  return AggregateError(std::move(flat), Message());
}

std::exception_ptr AggregateError::FirstInner() const {
  return inner_.empty() ? nullptr : inner_.front();
}

std::string DescribeCaught(const std::exception_ptr& caught) {
  if (!caught) return {};
  try {
    std::rethrow_exception(caught);
  } catch (const Error& error) {
    return error.TypeName();
  } catch (const std::exception& error) {
    return DemangledName(typeid(error));
  } catch (...) {
    // Gives the type of the exception being handled, so it must be called inside the handler; a
    // thrown 42 yields "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? DemangledName(*type) : std::string("unknown");
  }
}

std::string MessageOf(const std::exception_ptr& caught) {
  if (!caught) return {};
  try {
    std::rethrow_exception(caught);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return DescribeCaught(caught);
  }
}

}  // namespace platform::core
