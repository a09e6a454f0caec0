/*
 * Cuts a text into plain and bold spans around the matches of a search term. Convert asks the
 * parameter for the term on each call, collects the matches, then walks them once from left to
 * right. Without a usable term the match list stays empty, which leads to the same single plain
 * span as a term that is not found.
 */
#include "util/SearchHighlightConverter.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include "platform/ui/FormattedText.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/PropertyBoxing.h"
#include "util/SearchTermSource.h"

namespace velkaro {

using platform::core::Value;
using platform::ui::FontAttributes;
using platform::ui::FormattedText;
using platform::ui::Span;

namespace {

// No term results in three cases: the parameter is no SearchTermSource, its function is empty, or
// the function returns none.
std::optional<std::string> TermOf(const Value& parameter) {
  const auto source = platform::ui::InterfaceOf<SearchTermSource>(parameter);
  if (!source) return std::nullopt;
  const auto term = source->SearchTermFunction();
  return term ? term() : std::nullopt;
}

Span Plain(std::string text) { return Span{.Text = std::move(text)}; }

}  // namespace

Value SearchHighlightConverter::Convert(const Value& value, std::type_index, const Value& parameter,
                                        const platform::core::Culture&) const {
  FormattedText result;
  const std::string text = value.IsAbsent() ? std::string() : value.ToString();
  if (platform::core::IsBlank(text)) return platform::ui::Box(result);
  const std::optional<std::string> term = TermOf(parameter);
  // The blank test comes first because it also covers an absent term, which must not be
  // dereferenced.
  const auto matches = platform::core::IsBlank(term)
                           ? std::vector<platform::core::TextMatch>()
                           : platform::core::FindAllIgnoreCase(text, *term);
  if (matches.empty()) {
    result.Spans.push_back(Plain(text));
    return platform::ui::Box(result);
  }
  // Each bold span takes its match's own length: ignoring case, a match may be longer or
  // shorter than the term.
  std::size_t pos = 0;
  for (const auto& match : matches) {
    // Skipped when a match starts where the last one ended, so no empty span lands between
    // neighbours.
    if (pos < match.Position) result.Spans.push_back(Plain(text.substr(pos, match.Position - pos)));
    result.Spans.push_back(Span{.Text = text.substr(match.Position, match.Length),
                                .Attributes = FontAttributes::Bold});
    pos = match.Position + match.Length;
  }
  // For the text "abcab" and the term "B" the spans are "a", bold "b", "ca", bold "b" and this
  // last one, here empty.
  result.Spans.push_back(Plain(text.substr(pos)));
  return platform::ui::Box(result);
}

Value SearchHighlightConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                            const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
