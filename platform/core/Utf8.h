#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// One code point of a UTF-8 text and where its bytes are. Malformed bytes decode one at a time
// as U+FFFD, so every byte of the text belongs to exactly one code point.
struct CodePoint {
  char32_t Value = 0;
  size_t Offset = 0;
  size_t Length = 0;
};

// Decodes the code point that starts at offset (which must be below text.size()).
CodePoint DecodeCodePoint(std::string_view text, size_t offset);
void AppendCodePoint(std::string& text, char32_t value);

// The code points of a UTF-8 text, for range-for.
class CodePoints {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CodePoint;
    using difference_type = std::ptrdiff_t;
    using pointer = const CodePoint*;
    using reference = const CodePoint&;

    Iterator() = default;
    Iterator(std::string_view text, size_t offset);
    const CodePoint& operator*() const { return current_; }
    const CodePoint* operator->() const { return &current_; }
    Iterator& operator++();
    Iterator operator++(int);
    bool operator==(const Iterator& other) const {
      return current_.Offset == other.current_.Offset;
    }

   private:
    std::string_view text_;
    CodePoint current_;
  };

  explicit CodePoints(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_, 0); }
  Iterator end() const { return Iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

size_t CodePointCount(std::string_view text);
// The text without its last code point; an empty text stays empty.
std::string RemoveLastCodePoint(std::string_view text);

// The Unicode White_Space property.
bool IsWhiteSpace(char32_t value);

// A match found in a text: its byte position and byte length in that text. With case ignored the
// length may differ from the search term's, so spans cut from the text use this length.
struct TextMatch {
  size_t Position = 0;
  size_t Length = 0;
  bool operator==(const TextMatch&) const = default;
};

// The first occurrence of term at or after byte position start, comparing code points after
// FoldCase. An empty term matches at start.
std::optional<TextMatch> FindIgnoreCase(std::string_view text, std::string_view term,
                                        size_t start = 0);
// Every occurrence of term, ascending and never overlapping: each search continues after the
// previous match. An empty text or term gives no matches.
std::vector<TextMatch> FindAllIgnoreCase(std::string_view text, std::string_view term);

}  // namespace platform::core
