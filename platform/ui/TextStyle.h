#pragma once

#include <boost/describe/enum.hpp>

namespace platform::ui {

// Numbered as the toolkit numbers them: 0 no wrap ... 4 tail truncation.
enum class LineBreakMode {
  NoWrap,
  WordWrap,
  CharacterWrap,
  HeadTruncation,
  TailTruncation,
  MiddleTruncation
};
BOOST_DESCRIBE_ENUM(LineBreakMode, NoWrap, WordWrap, CharacterWrap, HeadTruncation, TailTruncation,
                    MiddleTruncation)

enum class TextAlignment { Start, Center, End };
BOOST_DESCRIBE_ENUM(TextAlignment, Start, Center, End)

enum class FontAttributes { None, Bold };
BOOST_DESCRIBE_ENUM(FontAttributes, None, Bold)

// Font sizes by name; NamedFontSize gives their values.
enum class NamedSize { Default, Micro, Small, Medium, Large, Title };
BOOST_DESCRIBE_ENUM(NamedSize, Default, Micro, Small, Medium, Large, Title)

double NamedFontSize(NamedSize size);

}  // namespace platform::ui
