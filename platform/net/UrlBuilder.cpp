/*
 * Grows a URL as text in a fixed order: base address, then path, then query. hasQuery_ records
 * when the query has begun, which closes the path and decides the next separator.
 */
#include "platform/net/UrlBuilder.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/net/UrlEncoding.h"

namespace platform::net {

bool UrlBuilder::IsAbsolute(std::string_view reference) {
  const size_t end = reference.find("://");
  // A match at position 0 means an empty scheme; turning it away also makes front() below valid.
  if (end == std::string_view::npos || end == 0) return false;
  const std::string_view scheme = reference.substr(0, end);
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isLetter(scheme.front())) return false;
  return std::all_of(scheme.begin(), scheme.end(), [&](char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

UrlBuilder::UrlBuilder(std::string baseAddress) : url_(std::move(baseAddress)) {
  if (!IsAbsolute(url_)) throw core::ArgumentError("The base address must be an absolute URL.");
  // A base that already holds a '?' takes further parameters with '&' and accepts no more path.
  hasQuery_ = url_.find('?') != std::string::npos;
}

UrlBuilder& UrlBuilder::AppendPath(std::string_view pathTemplate,
                                   const std::map<std::string, std::string, std::less<>>& values) {
  if (hasQuery_) throw core::InvalidOperationError("The path cannot change once a query is added.");
  std::string path;
  for (size_t i = 0; i < pathTemplate.size(); ++i) {
    const char c = pathTemplate[i];
    // Closing braces that belong to a placeholder are skipped below, so one met here has no
    // opening brace.
    if (c == '}') throw core::ArgumentError("Unbalanced '}' in path template.");
    if (c != '{') {
      path.push_back(c);
      continue;
    }
    const size_t end = pathTemplate.find('}', i);
    if (end == std::string_view::npos)
      throw core::ArgumentError("Unbalanced '{' in path template.");
    const std::string_view name = pathTemplate.substr(i + 1, end - i - 1);
    const auto found = values.find(name);
    if (found == values.end()) throw core::ArgumentMissingError(std::string(name));
    // The '/' within a value is encoded too: "items/{id}" with id "a/b" gives "items/a%2Fb", still
    // one segment.
    path += PercentEncode(found->second);
    // Lands on the closing brace, and the loop's increment steps past it.
    i = end;
  }
  url_ = Combine(url_, path);
  return *this;
}

UrlBuilder& UrlBuilder::AddQuery(std::string_view name, const std::optional<std::string>& value) {
  if (!value) return *this;
  url_.push_back(hasQuery_ ? '&' : '?');
  url_ += PercentEncode(name);
  url_.push_back('=');
  url_ += PercentEncode(*value);
  hasQuery_ = true;
  return *this;
}

std::string UrlBuilder::Combine(std::string_view baseAddress, std::string_view reference) {
  if (IsAbsolute(reference)) return std::string(reference);
  std::string url(baseAddress);
  while (url.ends_with('/')) url.pop_back();
  while (reference.starts_with('/')) reference.remove_prefix(1);
  if (!reference.empty()) {
    if (!reference.starts_with('?')) url.push_back('/');
    url += reference;
  }
  return url;
}

}  // namespace platform::net
