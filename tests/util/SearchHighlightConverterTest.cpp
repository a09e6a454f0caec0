/*
 * Tests a converter that splits a text into bold and plain spans, bold where the search term
 * occurs. The term is not passed directly: the converter parameter is a page, and the converter
 * asks it for a function that yields the current term. The fixture sets the term on its page and
 * converts by hand, while the last test goes through a label's binding.
 */
#include "util/SearchHighlightConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/Error.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/PropertyBoxing.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "util/SearchTermSource.h"

namespace velkaro {
namespace {

using platform::core::Value;
using platform::ui::FontAttributes;
using platform::ui::FormattedText;
using platform::ui::Span;

// The page of a searchable list: it knows the term the user typed.
class SearchPage final : public SearchTermSource {
 public:
  std::optional<std::string> Term;
  std::function<std::optional<std::string>()> SearchTermFunction() const override {
    // The function reads Term when it is called, so later changes are seen. It holds a bare
    // pointer to the page, which must outlive it.
    return [this] { return Term; };
  }
};

Span Bold(std::string text) {
  return Span{.Text = std::move(text), .Attributes = FontAttributes::Bold};
}
Span Plain(std::string text) { return Span{.Text = std::move(text)}; }

class SearchHighlightConverterTest : public ::testing::Test {
 protected:
  // The page travels boxed in a Value. This registration lets it be taken as a SearchTermSource
  // there.
  void SetUp() override { platform::ui::RegisterInterface<SearchTermSource, SearchPage>(); }

  FormattedText Convert(const Value& value, std::optional<std::string> term) {
    // The term has to be set before converting, as the converter fetches it from the page during
    // the call.
    page_->Term = std::move(term);
    return platform::ui::Unbox<FormattedText>(converter_.Convert(
        value, typeid(FormattedText), Value(page_), platform::core::Culture::Invariant()));
  }

  const std::shared_ptr<SearchPage> page_ = std::make_shared<SearchPage>();
  const SearchHighlightConverter converter_;
};

TEST_F(SearchHighlightConverterTest, EveryOccurrenceInBoldWithTheTextsOwnLetters) {
  struct Case {
    Value value;
    std::optional<std::string> term;
    std::vector<Span> spans;
  };
  // Matching ignores case, but the spans keep the text's letters: "APPLE" still yields "Apple". A
  // match at the end is followed by an empty plain span, while one at the start has none before
  // it. The sharp s takes two bytes in UTF-8 in lower case and three in upper case, so a match's
  // length must be measured in the text, not the term. A blank or absent term gives one plain
  // span, a blank or absent text none.
  const Case cases[] = {
      {"Apple pie and apple",
       "apple",
       {Bold("Apple"), Plain(" pie and "), Bold("apple"), Plain("")}},
      {"Apple pie and apple",
       "APPLE",
       {Bold("Apple"), Plain(" pie and "), Bold("apple"), Plain("")}},
      {"abcab", "ab", {Bold("ab"), Plain("c"), Bold("ab"), Plain("")}},
      {"Stra\u1E9Ee", "\u00DF", {Plain("Stra"), Bold("\u1E9E"), Plain("e")}},
      {"Stra\u00DFe", "STRA\u1E9E", {Bold("Stra\u00DF"), Plain("e")}},
      {"pie", "apple", {Plain("pie")}},
      {"pie", "  ", {Plain("pie")}},
      {"pie", std::nullopt, {Plain("pie")}},
      {12345, "34", {Plain("12"), Bold("34"), Plain("5")}},
      {Value(), "apple", {}},
      {" \t", "apple", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Convert(c.value, c.term).Spans, c.spans) << c.value.ToString();
  }
}

TEST_F(SearchHighlightConverterTest, WithoutATermSourceTheTextStaysPlain) {
  const auto spans = [&](const Value& parameter) {
    return platform::ui::Unbox<FormattedText>(
               converter_.Convert(Value("apple"), typeid(FormattedText), parameter,
                                  platform::core::Culture::Invariant()))
        .Spans;
  };
  EXPECT_EQ(spans(Value()), std::vector<Span>{Plain("apple")});
  // A string parameter is not taken as the term, even though it equals the text here.
  EXPECT_EQ(spans(Value("apple")), std::vector<Span>{Plain("apple")});
  EXPECT_THROW(converter_.ConvertBack(Value("apple"), typeid(std::string), Value(page_),
                                      platform::core::Culture::Invariant()),
               platform::core::NotImplementedError);
}

TEST_F(SearchHighlightConverterTest, ALabelBoundThroughTheConverterShowsTheSpans) {
  auto row = platform::ui::testing::FakeViewModel::Make({{"Name", "Box 12"}});
  auto label = std::make_shared<platform::ui::Label>();
  label->SetBindingContext(row);
  // Set before the binding, which converts as soon as it is made.
  page_->Term = "box";
  // One-way, because ConvertBack throws.
  label->SetBinding(
      platform::ui::Label::FormattedTextProperty,
      platform::ui::Binding{"Name", platform::ui::BindingMode::OneWay,
                            std::make_shared<SearchHighlightConverter>(), Value(page_)});
  EXPECT_EQ(label->GetFormattedText().Spans, (std::vector<Span>{Bold("Box"), Plain(" 12")}));
  // Changing the name converts again with the same term: "Toolbox" splits into "Tool", "box" and
  // the empty rest.
  row->Set("Name", "Toolbox");
  EXPECT_EQ(label->GetFormattedText().Spans,
            (std::vector<Span>{Plain("Tool"), Bold("box"), Plain("")}));
  EXPECT_EQ(label->PlainText(), "Toolbox");
}

}  // namespace
}  // namespace velkaro
