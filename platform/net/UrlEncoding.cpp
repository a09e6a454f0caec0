/*
 * Encodes text byte by byte for URLs and form bodies. Both public functions share AppendEncoded
 * and differ in the space, which becomes %20 in a URL and '+' in a form.
 */
#include "platform/net/UrlEncoding.h"

namespace platform::net {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

void AppendEncoded(std::string& out, std::string_view text, bool spaceAsPlus) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    // Plain char may be signed, and a negative value would give a negative index into hex. The
    // UTF-8 bytes C3 A9 become "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out.push_back(ch);
    } else if (spaceAsPlus && c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0x0F]);
    }
  }
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEncoded(out, text, false);
  return out;
}

std::string FormUrlEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every field writes at least its '=', so out is empty only before the first one, even when
    // names are empty.
    if (!out.empty()) out.push_back('&');
    AppendEncoded(out, name, true);
    out.push_back('=');
    AppendEncoded(out, value, true);
  }
  return out;
}

}  // namespace platform::net
