#pragma once

#include <cstddef>
#include <string_view>

namespace platform::ios {

// The format of a system log line. It can only be made from a string literal of the program, and
// the compiler checks that it uses no conversion other than %@ (the text form of a value), %d,
// %ld and %%, so data never becomes a format.
class LogFormat {
 public:
  template <std::size_t N>
  consteval LogFormat(const char (&text)[N]) : text_(text, N - 1) {
    for (std::size_t at = 0; at < text_.size(); ++at) {
      if (text_[at] != '%') continue;
      const std::string_view rest = text_.substr(at + 1);
      if (rest.starts_with("@") || rest.starts_with("d") || rest.starts_with("%")) {
        ++at;
      } else if (rest.starts_with("ld")) {
        at += 2;
      } else {
        Reject();
      }
    }
  }

  constexpr std::string_view Text() const { return text_; }

 private:
  // Not constexpr, so reaching it while compiling a format is an error.
  static void Reject();

  std::string_view text_;
};

}  // namespace platform::ios
