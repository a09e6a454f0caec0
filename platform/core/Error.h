#pragma once

#include <exception>
#include <string>
#include <vector>

namespace platform::core {

// Base of every error the system raises: a message, an optional inner error and the stack text
// captured where the error was made.
class Error : public std::exception {
 public:
  explicit Error(std::string message, std::exception_ptr inner = nullptr);

  const char* what() const noexcept override;
  const std::string& Message() const noexcept { return message_; }
  const std::exception_ptr& Inner() const noexcept { return inner_; }
  const std::string& StackText() const noexcept { return stack_; }
  // Demangled name of the most derived type.
  std::string TypeName() const;

 private:
  std::string message_;
  std::exception_ptr inner_;
  std::string stack_;
};

#define PLATFORM_CORE_ERROR_KIND(Name, DefaultMessage)                                 \
  class Name : public Error {                                                          \
   public:                                                                             \
    explicit Name(std::string message = DefaultMessage, std::exception_ptr inner = {}) \
        : Error(std::move(message), std::move(inner)) {}                               \
  };

PLATFORM_CORE_ERROR_KIND(AuthenticationError, "Authentication failed.")
PLATFORM_CORE_ERROR_KIND(InvalidOperationError, "Operation is not valid due to the current state.")
PLATFORM_CORE_ERROR_KIND(ArgumentError, "Value does not fall within the expected range.")
PLATFORM_CORE_ERROR_KIND(KeyNotFoundError, "The given key was not present.")
PLATFORM_CORE_ERROR_KIND(FormatError, "One of the identified items was in an invalid format.")
PLATFORM_CORE_ERROR_KIND(OverflowError, "Arithmetic operation resulted in an overflow.")
PLATFORM_CORE_ERROR_KIND(InvalidCastError, "Specified cast is not valid.")
PLATFORM_CORE_ERROR_KIND(NotImplementedError, "The method or operation is not implemented.")
PLATFORM_CORE_ERROR_KIND(DivideByZeroError, "Attempted to divide by zero.")

#undef PLATFORM_CORE_ERROR_KIND

// An argument outside its allowed range, naming the parameter.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(
      std::string paramName,
      std::string message = "Specified argument was out of the range of valid values.");
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

// A required argument that was not given, naming the parameter.
class ArgumentMissingError : public ArgumentError {
 public:
  explicit ArgumentMissingError(std::string paramName);
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

// An error reported by the platform with a name and a reason; its description is the reason.
class PlatformError : public Error {
 public:
  PlatformError(std::string name, std::string reason);
  const std::string& Name() const noexcept { return name_; }
  const std::string& Reason() const noexcept { return Message(); }

 private:
  std::string name_;
};

// Several failures, kept in the order they occurred.
class AggregateError : public Error {
 public:
  explicit AggregateError(std::vector<std::exception_ptr> inner,
                          std::string message = "One or more errors occurred.");

  const std::vector<std::exception_ptr>& InnerErrors() const noexcept { return inner_; }
  // Nested aggregates replaced by their inner errors, recursively, order kept.
  AggregateError Flatten() const;
  // The first inner error, or null when there is none.
  std::exception_ptr FirstInner() const;

 private:
  std::vector<std::exception_ptr> inner_;
};

// Demangled type name of whatever an exception_ptr holds; for objects that are not
// std::exception it still names their type where the runtime knows it.
std::string DescribeCaught(const std::exception_ptr& caught);
// Message of an exception_ptr: what() of a std::exception, the type description otherwise.
std::string MessageOf(const std::exception_ptr& caught);

}  // namespace platform::core
