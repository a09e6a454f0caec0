/*
 * Maps typed values to and from a JSON tree, choosing a form for each type at compile time.
 * ReadValue and WriteValue are the recursive entry points: they ask the settings for a converter
 * of the declared type and otherwise fall to ReadDefault and WriteDefault. Record members, list
 * items and map values lead back to the entry points, so converters are asked there too. A read
 * carries one ReadContext, whose path grows and shrinks with the descent, so a mismatch can name
 * its place. WriteValueText gives text instead of a tree and keeps the record's unmapped texts as
 * they are.
 */
#pragma once

#include <algorithm>
#include <boost/json/value.hpp>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/json/Boxing.h"
#include "platform/json/DeclaredType.h"
#include "platform/json/IJsonConverter.h"
#include "platform/json/JsonPath.h"
#include "platform/json/JsonSettings.h"
#include "platform/json/JsonText.h"
#include "platform/json/RecordInfo.h"
#include "platform/json/TemporalJson.h"
#include "platform/json/TokenKind.h"
#include "platform/json/UnmappedMembers.h"

// Reading and writing of typed values. Everything here is reached through JsonSerializer.
namespace platform::json {

// One context serves a whole read and is passed by reference; the settings are only referred to,
// so they must outlive it.
struct ReadContext {
  const JsonSettings& Settings;
  JsonPath Path;
};

[[noreturn]] void ThrowMismatch(const JsonPath& path, std::string_view expected,
                                const boost::json::value& found);
[[noreturn]] void ThrowMismatch(const JsonPath& path, std::string_view expected, TokenKind found);
[[noreturn]] void ThrowOverflow(const JsonPath& path, std::size_t bits);
[[noreturn]] void ThrowNoValue(const JsonPath& path);
[[noreturn]] void ThrowMissingMember(const JsonPath& path, std::string_view name);
// Called in a handler: the converter's failure again, naming where it happened and keeping it as
// the inner error. An overflow stays an overflow; anything else becomes a JsonError.
[[noreturn]] void ThrowConverterFailure(const JsonPath& path);
// Members of such types (links to other records, colours) have to be ignored.
[[noreturn]] void ThrowNoJsonForm(const std::type_info& type);
// "-12" and "7", nothing else.
std::optional<int64_t> ParseDigits(std::string_view text);
// Whether a JSON number's text is an integer's: no fraction, no exponent.
bool IsIntegerText(std::string_view number);

// Only std::vector counts as a list and only std::map with string keys as an object; other
// containers end in ThrowNoJsonForm.
template <class T>
struct IsList : std::false_type {};
template <class U>
struct IsList<std::vector<U>> : std::true_type {};

template <class T>
struct IsTextMap : std::false_type {};
template <class U>
struct IsTextMap<std::map<std::string, U>> : std::true_type {};

using core::DescribedEnum;

// Declared ahead because the functions below call them for members and items, and they in turn
// call those functions.
template <class T>
void ReadValue(const boost::json::value& token, T& out, ReadContext& context);
template <class T>
boost::json::value WriteValue(const T& value, const JsonSettings& settings);

// Accepts either 64-bit token kind and refuses a double, even a whole one such as 5.0.
template <std::integral I>
I ReadInteger(const boost::json::value& token, const JsonPath& path) {
  if (const auto* number = token.if_int64()) {
    // in_range compares by value, so 300 does not fit int8_t and -1 does not fit uint32_t; a plain
    // cast would wrap both.
    if (!std::in_range<I>(*number)) ThrowOverflow(path, sizeof(I) * 8);
    return static_cast<I>(*number);
  }
  if (const auto* number = token.if_uint64()) {
    if (!std::in_range<I>(*number)) ThrowOverflow(path, sizeof(I) * 8);
    return static_cast<I>(*number);
  }
  ThrowMismatch(path, "an integer", token);
}

template <DescribedEnum E>
E ReadEnum(const boost::json::value& token, const JsonPath& path) {
  using Raw = std::underlying_type_t<E>;
  // A number needs no matching member; it only has to fit the underlying type.
  if (token.is_int64() || token.is_uint64()) return static_cast<E>(ReadInteger<Raw>(token, path));
  if (const auto* text = token.if_string()) {
    const std::string_view view(text->data(), text->size());
    // Names are tried before digits, so a text that is neither, or digits beyond int64_t, ends in
    // the mismatch below.
    if (const auto* member = core::EnumInfo::Of<E>().FindName(view, true)) {
      return static_cast<E>(member->Number);
    }
    // Values without a member are written as their digits.
    if (const auto digits = ParseDigits(view)) {
      if (!std::in_range<Raw>(*digits)) ThrowOverflow(path, sizeof(Raw) * 8);
      return static_cast<E>(*digits);
    }
    ThrowMismatch(path, "a member name", token);
  }
  ThrowMismatch(path, "an enumeration member", token);
}

template <DescribedEnum E>
boost::json::value WriteEnum(E value) {
  return boost::json::value(core::EnumName(value));
}

// wideInteger: the digits of an integer token that no 64-bit integer holds, which the token
// gives as its nearest double.
template <class M>
void ReadThrough(const IJsonConverter& converter, const boost::json::value& token, M& out,
                 ReadContext& context, std::string_view wideInteger = {}) {
  core::Value boxed;
  try {
    boxed = wideInteger.empty()
                ? converter.Read(token, DeclaredType::Of<M>())
                : converter.ReadWideInteger(wideInteger, token, DeclaredType::Of<M>());
  } catch (...) {
    ThrowConverterFailure(context.Path);
  }
  if (boxed.IsAbsent()) {
    // An absent result clears an optional; reset exists only there, hence the compile-time branch.
    if constexpr (OptionalOf<M>::value) {
      out.reset();
      return;
    } else {
      ThrowNoValue(context.Path);
    }
  }
  out = json::Unbox<M>(boxed);
}

template <class M>
boost::json::value WriteThrough(const IJsonConverter& converter, const M& value) {
  if constexpr (OptionalOf<M>::value) {
    // An empty optional is null without asking the converter, whose Write is promised a present
    // value.
    if (!value) return nullptr;
  }
  return converter.Write(json::Box(value));
}

// Whether the member is read from and written to JSON at all.
inline bool TravelsInJson(const MemberInfo& info) {
  return !info.Options.Ignored && !info.Options.ColumnOnly;
}

// Fills out in place: a member the object lacks keeps the value it had, unless it is required.
// Unmapped entries are gathered in a second pass, after the members.
template <DescribedRecord T>
void ReadRecord(const boost::json::value& token, T& out, ReadContext& context) {
  const auto* object = token.if_object();
  if (object == nullptr) ThrowMismatch(context.Path, "an object", token);
  const NamingPolicy naming = context.Settings.Naming;
  UnmappedMembers* unmapped = nullptr;
  // Writers mostly keep the members in the record's order: the member after the last one found
  // is tried before the object is searched.
  const boost::json::key_value_pair* next = object->begin();
  ForEachMember<T>([&](auto member, const MemberInfo& info) {
    using M = std::remove_cvref_t<decltype(out.*member.pointer)>;
    if (!TravelsInJson(info)) return;
    if constexpr (std::is_same_v<M, UnmappedMembers>) {
      unmapped = &(out.*member.pointer);
    } else {
      const std::string& name = info.JsonName(naming);
      const boost::json::value* found = nullptr;
      // With members a, b, c and an object ordered a, c, b: a is found at next, b needs a search
      // that moves next to the end, and c is then searched for too.
      if (next != object->end() && next->key() == name) {
        found = &(next++)->value();
      } else if (const auto at = object->find(name); at != object->end()) {
        found = &at->value();
        next = at + 1;
      }
      if (found == nullptr) {
        if (info.Options.Required) ThrowMissingMember(context.Path, name);
        return;
      }
      // A throw skips the Pop, so a context is not fit for another read after a failure.
      context.Path.Push(name);
      // The member's own converter wins over the settings' converters, which only ReadValue
      // consults.
      if (info.Options.Converter) {
        ReadThrough(*info.Options.Converter, *found, out.*member.pointer, context);
      } else {
        ReadValue(*found, out.*member.pointer, context);
      }
      context.Path.Pop();
    }
  });
  if (unmapped == nullptr) return;
  // Drops the texts of an earlier read when out is reused.
  unmapped->Texts.clear();
  const auto& members = RecordInfo::Of<T>().Members();
  for (const auto& entry : *object) {
    // Names are compared under the same policy as above; an ignored member does not count, so its
    // entry is kept as unmapped.
    const bool mapped = std::any_of(members.begin(), members.end(), [&](const MemberInfo& m) {
      return TravelsInJson(m) && m.JsonName(naming) == entry.key();
    });
    if (!mapped) unmapped->Keep(entry.key(), WriteJson(entry.value()));
  }
}

// The members the record maps; unmapped: its unmapped members, if it has such a member.
template <DescribedRecord T>
boost::json::object WriteMappedMembers(const T& value, const JsonSettings& settings,
                                       const UnmappedMembers*& unmapped) {
  boost::json::object object;
  ForEachMember<T>([&](auto member, const MemberInfo& info) {
    using M = std::remove_cvref_t<decltype(value.*member.pointer)>;
    if (!TravelsInJson(info)) return;
    if constexpr (std::is_same_v<M, UnmappedMembers>) {
      unmapped = &(value.*member.pointer);
    } else {
      const std::string& name = info.JsonName(settings.Naming);
      // Two members with the same JSON name leave one entry, with the later member's value.
      object.insert_or_assign(name,
                              info.Options.Converter
                                  ? WriteThrough(*info.Options.Converter, value.*member.pointer)
                                  : WriteValue(value.*member.pointer, settings));
    }
  });
  return object;
}

// The text of a record's object: the mapped members, then the unmapped ones that no mapped member
// names, as their texts.
std::string WriteRecordText(const boost::json::object& mapped, const UnmappedMembers* unmapped);

template <DescribedRecord T>
boost::json::value WriteRecord(const T& value, const JsonSettings& settings) {
  // Has to start as null, since WriteMappedMembers sets it only for a record with such a member.
  const UnmappedMembers* unmapped = nullptr;
  boost::json::object object = WriteMappedMembers(value, settings, unmapped);
  if (unmapped != nullptr) {
    for (const auto& entry : unmapped->Values()) {
      // A mapped member wins over an unmapped entry of the same name.
      if (!object.contains(entry.key())) object.emplace(entry.key(), entry.value());
    }
  }
  return object;
}

// The form of a type without a converter.
template <class T>
void ReadDefault(const boost::json::value& token, T& out, ReadContext& context) {
  // bool comes before the integers because is_integral is true for it as well.
  if constexpr (std::is_same_v<T, bool>) {
    const auto* flag = token.if_bool();
    if (flag == nullptr) ThrowMismatch(context.Path, "a boolean", token);
    out = *flag;
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(token, context.Path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (const auto* number = token.if_double()) {
      out = static_cast<T>(*number);
    } else if (const auto* whole = token.if_int64()) {
      // Whole numbers are accepted too; large ones may round, as 9007199254740993 does to
      // 9007199254740992 in a double.
      out = static_cast<T>(*whole);
    } else if (const auto* unsignedWhole = token.if_uint64()) {
      out = static_cast<T>(*unsignedWhole);
    } else {
      ThrowMismatch(context.Path, "a number", token);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    const auto* text = token.if_string();
    if (text == nullptr) ThrowMismatch(context.Path, "a string", token);
    out.assign(text->data(), text->size());
  } else if constexpr (OptionalOf<T>::value) {
    // Type converters see the optional type as a whole; the value inside takes the default form.
    if (token.is_null()) {
      out.reset();
    } else {
      // emplace starts from a new value, so members missing from the token take their defaults and
      // not those of an earlier value.
      ReadDefault(token, out.emplace(), context);
    }
  } else if constexpr (IsList<T>::value) {
    const auto* array = token.if_array();
    if (array == nullptr) ThrowMismatch(context.Path, "an array", token);
    // Cleared first, as resize alone would keep old items and their members that the new tokens
    // lack.
    out.clear();
    out.resize(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
      context.Path.Push(i);
      ReadValue((*array)[i], out[i], context);
      context.Path.Pop();
    }
  } else if constexpr (IsTextMap<T>::value) {
    const auto* object = token.if_object();
    if (object == nullptr) ThrowMismatch(context.Path, "an object", token);
    out.clear();
    for (const auto& entry : *object) {
      const std::string key(entry.key());
      context.Path.Push(entry.key());
      ReadValue(entry.value(), out[key], context);
      context.Path.Pop();
    }
  } else if constexpr (DescribedEnum<T>) {
    out = ReadEnum<T>(token, context.Path);
  } else if constexpr (std::is_same_v<T, core::DateTime>) {
    out = ReadDateTime(token, context.Path);
  } else if constexpr (std::is_same_v<T, core::DateTimeOffset>) {
    out = ReadDateTimeOffset(token, context.Path);
  } else if constexpr (std::is_same_v<T, core::TimeSpan>) {
    out = ReadTimeSpan(token, context.Path);
  } else if constexpr (std::is_same_v<T, boost::json::value>) {
    out = token;
  } else if constexpr (DescribedRecord<T>) {
    ReadRecord(token, out, context);
  } else {
    // Fails at run time, not at compile time: ReadRecord instantiates the read of ignored members
    // too, and skips them only when running.
    ThrowNoJsonForm(typeid(T));
  }
}

template <class T>
boost::json::value WriteDefault(const T& value, const JsonSettings& settings) {
  if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
    return boost::json::value(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    // Also takes types such as const char* and std::string_view, which can be written but have no
    // reading.
    return boost::json::value(std::string_view(value));
  } else if constexpr (OptionalOf<T>::value) {
    if (!value) return nullptr;
    // WriteDefault, not WriteValue, to mirror reading: a converter for the inner type alone is not
    // asked.
    return WriteDefault(*value, settings);
  } else if constexpr (IsList<T>::value) {
    boost::json::array array;
    array.reserve(value.size());
    for (const auto& item : value) array.push_back(WriteValue(item, settings));
    return array;
  } else if constexpr (IsTextMap<T>::value) {
    boost::json::object object;
    // Keys come out in the map's sorted order.
    for (const auto& [key, item] : value) object.emplace(key, WriteValue(item, settings));
    return object;
  } else if constexpr (DescribedEnum<T>) {
    return WriteEnum(value);
  } else if constexpr (std::is_same_v<T, core::DateTime>) {
    return WriteDateTime(value);
  } else if constexpr (std::is_same_v<T, core::DateTimeOffset>) {
    return WriteDateTimeOffset(value);
  } else if constexpr (std::is_same_v<T, core::TimeSpan>) {
    return WriteTimeSpan(value);
  } else if constexpr (std::is_same_v<T, boost::json::value>) {
    return value;
  } else if constexpr (DescribedRecord<T>) {
    return WriteRecord(value, settings);
  } else {
    ThrowNoJsonForm(typeid(T));
  }
}

template <class T>
void ReadValue(const boost::json::value& token, T& out, ReadContext& context) {
  // With no converters the declared type is not even built.
  if (!context.Settings.Converters.empty()) {
    // The whole declared type is asked about, so a converter can tell an optional from its inner
    // type.
    if (const auto* converter = context.Settings.ConverterFor(DeclaredType::Of<T>())) {
      ReadThrough(*converter, token, out, context);
      return;
    }
  }
  ReadDefault(token, out, context);
}

template <class T>
boost::json::value WriteValue(const T& value, const JsonSettings& settings) {
  // Chooses in the same order as ReadValue, so under the same settings the converter that writes a
  // type also reads it.
  if (!settings.Converters.empty()) {
    if (const auto* converter = settings.ConverterFor(DeclaredType::Of<T>())) {
      return WriteThrough(*converter, value);
    }
  }
  return WriteDefault(value, settings);
}

// The value's JSON text. A record's unmapped members are written as their texts, where its tree
// has only the doubles nearest their numbers.
template <class T>
std::string WriteValueText(const T& value, const JsonSettings& settings) {
  if constexpr (DescribedRecord<T>) {
    // A converter for the record's type owns its whole form, so the text is joined here only when
    // none claims it. Records nested inside are still written through the tree.
    if (settings.Converters.empty() || settings.ConverterFor(DeclaredType::Of<T>()) == nullptr) {
      const UnmappedMembers* unmapped = nullptr;
      const boost::json::object mapped = WriteMappedMembers(value, settings, unmapped);
      return WriteRecordText(mapped, unmapped);
    }
  }
  return WriteJson(WriteValue(value, settings));
}

}  // namespace platform::json
