#pragma once

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_stack.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/json/JsonMapping.h"
#include "platform/json/ReadBounds.h"

// Reading JSON text straight into typed values, with no document tree first: the parser's events
// go to the value they belong to, by the same rules and with the same errors as the reads from
// a tree in JsonMapping. Only a value a converter reads, or one kept as JSON, is built as a tree.
namespace platform::json {

class JsonStreamReader;

// A scalar as the parser gives it.
struct StreamToken {
  TokenKind Kind = TokenKind::Null;
  int64_t Whole = 0;
  uint64_t Unsigned = 0;
  bool IsUnsigned = false;
  double Real = 0;
  bool Flag = false;
  // A string's text, or a number's as written.
  std::string_view Text{};

  // An integer that no 64-bit integer holds comes as a Float: its digits, or nothing.
  std::string_view WideInteger() const {
    return Kind == TokenKind::Float && IsIntegerText(Text) ? Text : std::string_view();
  }
};

// How a value of one type takes the parser's events.
struct StreamValueOps {
  const DeclaredType& (*Declared)();
  // Kept as JSON: built as a tree and handed to Keep.
  bool KeepsJson = false;
  void (*Scalar)(void* out, const StreamToken& token, JsonStreamReader& reader);
  void (*Object)(void* out, JsonStreamReader& reader);
  void (*Array)(void* out, JsonStreamReader& reader);
  void (*Keep)(void* out, const boost::json::value& token, JsonStreamReader& reader);
  void (*Through)(void* out, const IJsonConverter& converter, const boost::json::value& token,
                  std::string_view wideInteger, ReadContext& context);
};

// Where the next value goes. No ops: the value is skipped.
struct StreamSlot {
  const StreamValueOps* Ops = nullptr;
  void* Out = nullptr;
  // The converter that reads the value, found before the value comes: the member's own, else the
  // settings' one for its type. None: the value takes its type's default form.
  const IJsonConverter* Converter = nullptr;
};

// One member of a record as a read takes it.
struct StreamMember {
  const StreamValueOps* Ops = nullptr;
  // Where the member lies in its record, in bytes.
  std::size_t Offset = 0;
  const IJsonConverter* Converter = nullptr;
  bool Required = false;
};

// The members of a record that travel in JSON, in the description's order, as one read takes
// them: by the JSON names of its naming, each with the converter that reads it.
struct StreamMembers {
  std::vector<std::string_view> Names;
  std::vector<StreamMember> Members;
  bool AnyRequired = false;
};

// A record type's members for each naming policy, with the members' own converters, built once
// per type; a read with type converters resolves them on these once.
struct StreamRecordTable {
  StreamMembers ByNaming[2];
  UnmappedMembers* (*Unmapped)(void* record) = nullptr;
};

struct StreamFrame;

// How an open object or array takes its members or elements.
struct StreamFrameOps {
  // Objects: the slot of the member the key names.
  void (*Key)(StreamFrame& frame, std::string_view key, JsonStreamReader& reader) = nullptr;
  // Arrays: the slot of the next element.
  void (*Element)(StreamFrame& frame, JsonStreamReader& reader) = nullptr;
  void (*End)(StreamFrame& frame, JsonStreamReader& reader) = nullptr;
  // The path's segment for the member or element being read.
  void (*Segment)(const StreamFrame& frame, std::string& text) = nullptr;
};

struct StreamFrame {
  const StreamFrameOps* Ops = nullptr;
  void* Out = nullptr;
  // The last member found, or the number of elements so far.
  std::size_t Index = 0;
  // A map's key, for the path and the entry.
  std::string Key;
  // A record's members.
  const StreamMembers* Members = nullptr;
  // The converter of a list's elements or of a map's values.
  const IJsonConverter* Converter = nullptr;
  // The members of a record seen so far, where it has required ones.
  std::vector<char> Seen;
  // Where in the text a list's judged element began.
  const char* Start = nullptr;
  // Whether a member or element is being read: the path then names it.
  bool Reading = false;
  UnmappedMembers* Unmapped = nullptr;
};

// The reader's state while one text is read; the parser's events come in through Read. The path
// of a failure is written from the open frames only when it is shown.
class JsonStreamReader : private JsonPath::Lead {
 public:
  explicit JsonStreamReader(const JsonSettings& settings, const ReadBounds& bounds = {});

  // Reads the text into the root slot. Invalid text throws JsonError as ParseJson does, even when
  // the values before the fault did not map; values beyond the bounds throw JsonBoundError.
  void Read(std::string_view text, StreamSlot root);

  ReadContext& Context() { return context_; }
  // Opens an object or array whose members or elements go through ops.
  StreamFrame& Open(const StreamFrameOps& ops, void* out);
  // Opens the object of a record of the table.
  void OpenRecord(const StreamRecordTable& table, void* out);
  // The settings' converter for values of the ops' type; none when no converter takes them.
  const IJsonConverter* ConverterOf(const StreamValueOps& ops) const {
    if (context_.Settings.Converters.empty()) return nullptr;
    return context_.Settings.ConverterFor(ops.Declared());
  }
  void SetNext(StreamSlot slot) { next_ = slot; }
  // The current member of an unmapped object: kept under its key.
  void KeepUnmapped(UnmappedMembers& unmapped, std::string_view key);
  // About where the parser stands in the text: at the last key it gave.
  const char* Position() const { return position_; }
  // How many elements a list likely has, with a small margin, when read elements came before the
  // element that began at start and ends where the parser stands, and the rest of the text goes
  // on with elements as long as that one.
  std::size_t LikelyElements(const char* start, std::size_t read) const;
  // The capacity a full list of the frame grows to, within the bounds, which it then takes
  // from the room left; JsonBoundError when it may hold no more.
  std::size_t GrownCapacity(const StreamFrame& frame, std::size_t capacity,
                            std::size_t elementBytes);
  // Room a list took and gave back.
  void GiveBack(std::size_t bytes);
  // The parser's events.
  void BeginObject();
  void EndObject(std::size_t size);
  void BeginArray();
  void EndArray(std::size_t size);
  void Key(std::string_view key);
  void Scalar(const StreamToken& token);
  // Keys and strings that come in parts.
  std::string& Split() { return split_; }
  // After the first failure the rest of the text is only checked.
  void Fail() {
    if (!failure_) failure_ = std::current_exception();
  }
  bool Failed() const { return failure_ != nullptr; }

 private:
  // The segments of the open frames.
  void Write(std::string& text) const override;
  // How this read takes the members of a record of the table.
  const StreamMembers& MembersOf(const StreamRecordTable& table);
  // The slot of the value that starts; true when it is kept as JSON or skipped.
  bool StartValue();
  // Kept for a converter, as JSON or as an unmapped member; or skipped.
  bool StartKept();
  void EndValue();
  void EndFrame();
  void Keep(const StreamToken& token);
  // An unmapped member's value is kept as its text: the comma before a key or value that follows
  // another, and the scalar in its text.
  void KeptSeparator();
  void KeepText(const StreamToken& token);
  // scalar: the kept value's token, when it is no object or array.
  void FinishKept(const StreamToken* scalar = nullptr);

  ReadContext context_;
  ReadBounds bounds_;
  // The bytes that list elements may take, and may still take.
  std::size_t room_ = 0;
  std::size_t roomLeft_ = 0;
  // Frames stay where they are while deeper ones open.
  std::deque<StreamFrame> frames_;
  std::size_t depth_ = 0;
  StreamFrame* top_ = nullptr;
  StreamSlot next_;
  // The members of the records read, with the settings' converters.
  std::unordered_map<const StreamRecordTable*, StreamMembers> resolved_;
  // While a value is kept as JSON: its depth, and whether it is skipped instead.
  std::size_t keptDepth_ = 0;
  bool keeping_ = false;
  bool skipping_ = false;
  StreamSlot kept_;
  UnmappedMembers* unmapped_ = nullptr;
  std::string unmappedKey_;
  std::string keptText_;
  bool keptComma_ = false;
  boost::json::monotonic_resource keptNodes_;
  boost::json::value_stack keptStack_;
  std::string split_;
  std::string_view text_;
  const char* position_ = nullptr;
  std::exception_ptr failure_;
};

template <class T>
const StreamValueOps& StreamOpsOf();

template <class T>
StreamSlot StreamSlotOf(T& out, const IJsonConverter* converter = nullptr) {
  return {&StreamOpsOf<T>(), &out, converter};
}

template <std::integral I>
I StreamInteger(const StreamToken& token, const JsonPath& path) {
  if (token.Kind != TokenKind::Integer) {
    if (!token.WideInteger().empty()) ThrowOverflow(path, sizeof(I) * 8);
    ThrowMismatch(path, "an integer", token.Kind);
  }
  if (token.IsUnsigned) {
    if (!std::in_range<I>(token.Unsigned)) ThrowOverflow(path, sizeof(I) * 8);
    return static_cast<I>(token.Unsigned);
  }
  if (!std::in_range<I>(token.Whole)) ThrowOverflow(path, sizeof(I) * 8);
  return static_cast<I>(token.Whole);
}

template <DescribedEnum E>
E StreamEnum(const StreamToken& token, const JsonPath& path) {
  using Raw = std::underlying_type_t<E>;
  if (token.Kind == TokenKind::Integer) return static_cast<E>(StreamInteger<Raw>(token, path));
  if (token.Kind == TokenKind::String) {
    if (const auto* member = core::EnumInfo::Of<E>().FindName(token.Text, true)) {
      return static_cast<E>(member->Number);
    }
    if (const auto digits = ParseDigits(token.Text)) {
      if (!std::in_range<Raw>(*digits)) ThrowOverflow(path, sizeof(Raw) * 8);
      return static_cast<E>(*digits);
    }
    ThrowMismatch(path, "a member name", token.Kind);
  }
  if (!token.WideInteger().empty()) ThrowOverflow(path, sizeof(Raw) * 8);
  ThrowMismatch(path, "an enumeration member", token.Kind);
}

// What a type expects, for the mismatch of a value of another kind.
template <class T>
constexpr std::string_view StreamExpected() {
  if constexpr (std::is_same_v<T, bool>) {
    return "a boolean";
  } else if constexpr (std::is_integral_v<T>) {
    return "an integer";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "a number";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "a string";
  } else if constexpr (IsList<T>::value) {
    return "an array";
  } else if constexpr (IsTextMap<T>::value || DescribedRecord<T>) {
    return "an object";
  } else if constexpr (DescribedEnum<T>) {
    return "an enumeration member";
  } else if constexpr (std::is_same_v<T, core::TimeSpan>) {
    return "a time span";
  } else {
    return "a date and time";
  }
}

// The scalar forms, as ReadDefault has them.
template <class T>
void StreamScalar(T& out, const StreamToken& token, JsonStreamReader& reader) {
  const JsonPath& path = reader.Context().Path;
  if constexpr (std::is_same_v<T, bool>) {
    if (token.Kind != TokenKind::Boolean) ThrowMismatch(path, "a boolean", token.Kind);
    out = token.Flag;
  } else if constexpr (std::is_integral_v<T>) {
    out = StreamInteger<T>(token, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (token.Kind == TokenKind::Float) {
      out = static_cast<T>(token.Real);
    } else if (token.Kind == TokenKind::Integer) {
      out = token.IsUnsigned ? static_cast<T>(token.Unsigned) : static_cast<T>(token.Whole);
    } else {
      ThrowMismatch(path, "a number", token.Kind);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (token.Kind != TokenKind::String) ThrowMismatch(path, "a string", token.Kind);
    out.assign(token.Text);
  } else if constexpr (OptionalOf<T>::value) {
    if (token.Kind == TokenKind::Null) {
      out.reset();
    } else {
      StreamScalar(out.emplace(), token, reader);
    }
  } else if constexpr (DescribedEnum<T>) {
    out = StreamEnum<T>(token, path);
  } else if constexpr (std::is_same_v<T, core::DateTime> ||
                       std::is_same_v<T, core::DateTimeOffset> ||
                       std::is_same_v<T, core::TimeSpan>) {
    if (token.Kind != TokenKind::String) ThrowMismatch(path, StreamExpected<T>(), token.Kind);
    if constexpr (std::is_same_v<T, core::DateTime>) {
      out = ReadDateTimeText(token.Text, path);
    } else if constexpr (std::is_same_v<T, core::DateTimeOffset>) {
      out = ReadDateTimeOffsetText(token.Text, path);
    } else {
      out = ReadTimeSpanText(token.Text, path);
    }
  } else if constexpr (IsList<T>::value || IsTextMap<T>::value || DescribedRecord<T>) {
    ThrowMismatch(path, StreamExpected<T>(), token.Kind);
  } else {
    ThrowNoJsonForm(typeid(T));
  }
}

// Built once per type, from the first record read: a member lies at the same offset in every
// record of its type.
template <DescribedRecord T>
const StreamRecordTable& StreamRecordTableOf(T& first) {
  static const StreamRecordTable table = [&first] {
    StreamRecordTable built;
    const auto* start = reinterpret_cast<const char*>(std::addressof(first));
    ForEachMember<T>([&](auto member, const MemberInfo& info) {
      using D = decltype(member);
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
      if (!TravelsInJson(info)) return;
      if constexpr (std::is_same_v<M, UnmappedMembers>) {
        built.Unmapped = [](void* record) { return &(static_cast<T*>(record)->*D::pointer); };
      } else {
        const auto offset = static_cast<std::size_t>(
            reinterpret_cast<const char*>(std::addressof(first.*D::pointer)) - start);
        for (const auto naming : {NamingPolicy::CamelCase, NamingPolicy::AsDeclared}) {
          StreamMembers& members = built.ByNaming[static_cast<std::size_t>(naming)];
          members.Names.push_back(info.JsonName(naming));
          members.Members.push_back(
              {&StreamOpsOf<M>(), offset, info.Options.Converter.get(), info.Options.Required});
          members.AnyRequired = members.AnyRequired || info.Options.Required;
        }
      }
    });
    return built;
  }();
  return table;
}

// The path's segments of a list's element and of a map's entry.
void StreamElementSegment(const StreamFrame& frame, std::string& text);
void StreamEntrySegment(const StreamFrame& frame, std::string& text);

template <class U>
struct StreamList {
  static void Element(StreamFrame& frame, JsonStreamReader& reader) {
    auto& list = *static_cast<std::vector<U>*>(frame.Out);
    // Judged from the last key of the first element on; see GrownCapacity.
    if (frame.Index == 1) frame.Start = reader.Position();
    if (list.size() == list.capacity()) {
      list.reserve(reader.GrownCapacity(frame, list.capacity(), sizeof(U)));
    }
    ++frame.Index;
    frame.Reading = true;
    reader.SetNext(StreamSlotOf(list.emplace_back(), frame.Converter));
  }

  // A short list before other long content was judged too long.
  static void End(StreamFrame& frame, JsonStreamReader& reader) {
    auto& list = *static_cast<std::vector<U>*>(frame.Out);
    if (list.capacity() > 2 * list.size() + 16) {
      const std::size_t judged = list.capacity();
      list.shrink_to_fit();
      reader.GiveBack((judged - list.capacity()) * sizeof(U));
    }
  }
};

template <class U>
const StreamFrameOps& StreamListOps() {
  static constexpr StreamFrameOps ops{nullptr, &StreamList<U>::Element, &StreamList<U>::End,
                                      &StreamElementSegment};
  return ops;
}

template <class U>
const StreamFrameOps& StreamMapOps() {
  static constexpr StreamFrameOps ops{
      [](StreamFrame& frame, std::string_view key, JsonStreamReader& reader) {
        auto& map = *static_cast<std::map<std::string, U>*>(frame.Out);
        frame.Key.assign(key);
        frame.Reading = true;
        reader.SetNext(StreamSlotOf(map[frame.Key], frame.Converter));
      },
      nullptr, [](StreamFrame&, JsonStreamReader&) {}, &StreamEntrySegment};
  return ops;
}

template <class T>
void StreamObject(T& out, JsonStreamReader& reader) {
  if constexpr (OptionalOf<T>::value) {
    StreamObject(out.emplace(), reader);
  } else if constexpr (IsTextMap<T>::value) {
    out.clear();
    using U = typename T::mapped_type;
    reader.Open(StreamMapOps<U>(), &out).Converter = reader.ConverterOf(StreamOpsOf<U>());
  } else if constexpr (DescribedRecord<T>) {
    reader.OpenRecord(StreamRecordTableOf<T>(out), &out);
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                       std::is_same_v<T, std::string> || IsList<T>::value || DescribedEnum<T> ||
                       std::is_same_v<T, core::DateTime> ||
                       std::is_same_v<T, core::DateTimeOffset> ||
                       std::is_same_v<T, core::TimeSpan>) {
    ThrowMismatch(reader.Context().Path, StreamExpected<T>(), TokenKind::Object);
  } else {
    ThrowNoJsonForm(typeid(T));
  }
}

template <class T>
void StreamArray(T& out, JsonStreamReader& reader) {
  if constexpr (OptionalOf<T>::value) {
    StreamArray(out.emplace(), reader);
  } else if constexpr (IsList<T>::value) {
    out.clear();
    using U = typename T::value_type;
    reader.Open(StreamListOps<U>(), &out).Converter = reader.ConverterOf(StreamOpsOf<U>());
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> ||
                       std::is_same_v<T, std::string> || IsTextMap<T>::value ||
                       DescribedRecord<T> || DescribedEnum<T> ||
                       std::is_same_v<T, core::DateTime> ||
                       std::is_same_v<T, core::DateTimeOffset> ||
                       std::is_same_v<T, core::TimeSpan>) {
    ThrowMismatch(reader.Context().Path, StreamExpected<T>(), TokenKind::Array);
  } else {
    ThrowNoJsonForm(typeid(T));
  }
}

template <class T>
const StreamValueOps& StreamOpsOf() {
  static constexpr StreamValueOps ops{
      &DeclaredType::Of<T>,
      std::is_same_v<typename OptionalOf<T>::type, boost::json::value>,
      [](void* out, const StreamToken& token, JsonStreamReader& reader) {
        StreamScalar(*static_cast<T*>(out), token, reader);
      },
      [](void* out, JsonStreamReader& reader) { StreamObject(*static_cast<T*>(out), reader); },
      [](void* out, JsonStreamReader& reader) { StreamArray(*static_cast<T*>(out), reader); },
      [](void* out, const boost::json::value& token, JsonStreamReader& reader) {
        ReadDefault(token, *static_cast<T*>(out), reader.Context());
      },
      [](void* out, const IJsonConverter& converter, const boost::json::value& token,
         std::string_view wideInteger, ReadContext& context) {
        ReadThrough(converter, token, *static_cast<T*>(out), context, wideInteger);
      }};
  return ops;
}

// Reads the text into a value of T; see JsonSerializer.
template <class T>
T ReadJsonStream(std::string_view text, const JsonSettings& settings,
                 const ReadBounds& bounds = {}) {
  T value{};
  JsonStreamReader(settings, bounds).Read(text, StreamSlotOf(value));
  return value;
}

}  // namespace platform::json
