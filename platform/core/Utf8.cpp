/*
 * Decodes, encodes and searches UTF-8 text one code point at a time. DecodeCodePoint is the base:
 * the iterator, the counting, the trimming and the case-insensitive search advance by the Length
 * it reports, which is at least 1, so those walks end even on malformed bytes. FindAllIgnoreCase
 * repeats FindIgnoreCase, which tries MatchLengthAt at successive code point starts. Offsets and
 * lengths are in bytes throughout.
 */
#include "platform/core/Utf8.h"

#include "platform/core/Text.h"

namespace platform::core {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

CodePoint DecodeCodePoint(std::string_view text, size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return {lead, offset, 1};

  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // C0 and C1 could only start overlong forms and F5 upward only values past U+10FFFF, so they
  // fall through to the replacement, as do stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {Replacement, offset, 1};
  }
  // A cut-off sequence consumes just its lead byte; the bytes after it are then decoded on their
  // own.
  if (offset + length > text.size()) return {Replacement, offset, 1};
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!IsContinuation(byte)) return {Replacement, offset, 1};
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = value << 6 | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {Replacement, offset, 1};
  }
  return {value, offset, length};
}

void AppendCodePoint(std::string& text, char32_t value) {
  // Surrogates and out-of-range values are written as U+FFFD, so the appended bytes are
  // well-formed UTF-8.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) value = Replacement;
  if (value < 0x80) {
    text.push_back(static_cast<char>(value));
  } else if (value < 0x800) {
    text.push_back(static_cast<char>(0xC0 | value >> 6));
    text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | value >> 12));
    text.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | value >> 18));
    text.push_back(static_cast<char>(0x80 | (value >> 12 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (value >> 6 & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

CodePoints::Iterator::Iterator(std::string_view text, size_t offset) : text_(text) {
  // The end state has the text's size as its offset and zero length. Equality compares offsets
  // alone, so this state equals end(), and incrementing it again stays there.
  current_ = offset < text_.size() ? DecodeCodePoint(text_, offset) : CodePoint{0, text_.size(), 0};
}

CodePoints::Iterator& CodePoints::Iterator::operator++() {
  const size_t next = current_.Offset + current_.Length;
  current_ = next < text_.size() ? DecodeCodePoint(text_, next) : CodePoint{0, text_.size(), 0};
  return *this;
}

CodePoints::Iterator CodePoints::Iterator::operator++(int) {
  Iterator before = *this;
  ++*this;
  return before;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for ([[maybe_unused]] const CodePoint& point : CodePoints(text)) ++count;
  return count;
}

std::string RemoveLastCodePoint(std::string_view text) {
  size_t last = 0;
  for (const CodePoint& point : CodePoints(text)) last = point.Offset;
  return std::string(text.substr(0, last));
}

bool IsWhiteSpace(char32_t value) {
  switch (value) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return (value >= 0x09 && value <= 0x0D) || (value >= 0x2000 && value <= 0x200A);
  }
}

namespace {

// The byte length of the match of term at position, or nothing when term does not start there.
std::optional<size_t> MatchLengthAt(std::string_view text, size_t position, std::string_view term) {
  // The text position advances by the length found in the text, not by the term's, because code
  // points that fold alike may differ in byte length.
  size_t at = position;
  for (const CodePoint& wanted : CodePoints(term)) {
    if (at >= text.size()) return std::nullopt;
    const CodePoint found = DecodeCodePoint(text, at);
    if (FoldCase(found.Value) != FoldCase(wanted.Value)) return std::nullopt;
    at += found.Length;
  }
  return at - position;
}

}  // namespace

std::optional<TextMatch> FindIgnoreCase(std::string_view text, std::string_view term,
                                        size_t start) {
  if (start > text.size()) return std::nullopt;
  if (term.empty()) return TextMatch{start, 0};
  // Stepping by whole code points keeps a match from starting inside a multi-byte sequence.
  for (size_t at = start; at < text.size(); at += DecodeCodePoint(text, at).Length) {
    if (auto length = MatchLengthAt(text, at, term)) return TextMatch{at, *length};
  }
  return std::nullopt;
}

std::vector<TextMatch> FindAllIgnoreCase(std::string_view text, std::string_view term) {
  std::vector<TextMatch> matches;
  if (text.empty() || term.empty()) return matches;
  size_t start = 0;
  while (auto match = FindIgnoreCase(text, term, start)) {
    matches.push_back(*match);
    // The term is not empty here, so a match covers at least one byte and the search moves on.
    // Finding "aa" in "aaaa" gives positions 0 and 2.
    start = match->Position + match->Length;
  }
  return matches;
}

}  // namespace platform::core
