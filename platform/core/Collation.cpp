#include "platform/core/Collation.h"

namespace platform::core {
namespace {

// Decodes one code point; a malformed sequence reads as U+FFFD for one byte.
char32_t Next(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                       : lead >= 0xE0                ? 3
                       : lead >= 0xC2                ? 2
                                                     : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return lead < 0x80 ? lead : 0xFFFD;
  }
  char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return cp;
}

int SignOf(long long v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

char32_t Collation::Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c >= 0x100 && c <= 0x137 && c != 0x130) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

int Collation::Compare(std::string_view a, std::string_view b) {
  int caseOrder = 0;
  // Equal ASCII bytes are equal code points of the same case: sorted neighbours share long
  // prefixes, which need no decoding.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) {
    ++i;
  }
  std::size_t j = i;
  while (i < a.size() && j < b.size()) {
    const char32_t x = Next(a, i);
    const char32_t y = Next(b, j);
    const char32_t fx = Fold(x);
    const char32_t fy = Fold(y);
    if (fx != fy) return SignOf(static_cast<long long>(fx) - static_cast<long long>(fy));
    // The first difference in case decides only when the folded texts are equal.
    if (caseOrder == 0 && x != y) caseOrder = x == fx ? -1 : y == fy ? 1 : 0;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  if (caseOrder != 0) return caseOrder;
  return SignOf(a.compare(b));
}

}  // namespace platform::core
