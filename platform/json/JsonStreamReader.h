#pragma once

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_stack.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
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
  // The member's own converter.
  const IJsonConverter* Converter = nullptr;
};

struct StreamFrame;

// How an open object or array takes its members or elements.
struct StreamFrameOps {
  // Objects: the slot of the member the key names.
  void (*Key)(StreamFrame& frame, std::string_view key, JsonStreamReader& reader) = nullptr;
  // Arrays: the slot of the next element.
  void (*Element)(StreamFrame& frame, JsonStreamReader& reader) = nullptr;
  void (*End)(StreamFrame& frame, JsonStreamReader& reader) = nullptr;
};

struct StreamFrame {
  const StreamFrameOps* Ops = nullptr;
  void* Out = nullptr;
  // The last member found, or the number of elements so far.
  std::size_t Index = 0;
  // A map's key, for the path and the entry.
  std::string Key;
  // The members of a record seen so far, where it has required ones.
  std::vector<char> Seen;
  // Where in the text a list's judged element began.
  const char* Start = nullptr;
  // Whether the current member or element put a segment on the path.
  bool Pushed = false;
  UnmappedMembers* Unmapped = nullptr;
};

// The reader's state while one text is read; the parser's events come in through Read.
class JsonStreamReader {
 public:
  explicit JsonStreamReader(const JsonSettings& settings, const ReadBounds& bounds = {});

  // Reads the text into the root slot. Invalid text throws JsonError as ParseJson does, even when
  // the values before the fault did not map; values beyond the bounds throw JsonBoundError.
  void Read(std::string_view text, StreamSlot root);

  ReadContext& Context() { return context_; }
  // Opens an object or array whose members or elements go through ops.
  StreamFrame& Open(const StreamFrameOps& ops, void* out);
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
  // The slot of the value that starts, converters resolved; true when it is kept as JSON.
  bool StartValue();
  void EndValue();
  void EndFrame();
  void Keep(const StreamToken& token);
  // scalar: the kept value's token, when it is no object or array.
  void FinishKept(const StreamToken* scalar = nullptr);

  ReadContext context_;
  ReadBounds bounds_;
  // The bytes that list elements may take, and may still take.
  std::size_t room_ = 0;
  std::size_t roomLeft_ = 0;
  // Frames stay where they are while deeper ones open: the path points into their keys.
  std::deque<StreamFrame> frames_;
  std::size_t depth_ = 0;
  StreamFrame* top_ = nullptr;
  StreamSlot next_;
  // While a value is kept as JSON: its depth, and whether it is skipped instead.
  std::size_t keptDepth_ = 0;
  bool keeping_ = false;
  bool skipping_ = false;
  StreamSlot kept_;
  const IJsonConverter* keptConverter_ = nullptr;
  UnmappedMembers* unmapped_ = nullptr;
  std::string unmappedKey_;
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

// The members of a record by their JSON names, built once per type.
template <DescribedRecord T>
struct StreamRecordTable {
  struct Entry {
    const MemberInfo* Info;
    void* (*Address)(T& record);
    const StreamValueOps* Ops;
  };
  // Members that travel in JSON, in the description's order.
  std::vector<Entry> Entries;
  std::size_t UnmappedIndex = std::size_t(-1);
  void* (*Unmapped)(T& record) = nullptr;
  bool AnyRequired = false;

  static const StreamRecordTable& Get() {
    static const StreamRecordTable table = [] {
      StreamRecordTable built;
      ForEachMember<T>([&](auto member, const MemberInfo& info) {
        using D = decltype(member);
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
        if (!TravelsInJson(info)) return;
        const auto address = [](T& record) -> void* { return &(record.*D::pointer); };
        if constexpr (std::is_same_v<M, UnmappedMembers>) {
          built.Unmapped = address;
        } else {
          built.Entries.push_back({&info, address, &StreamOpsOf<M>()});
          built.AnyRequired = built.AnyRequired || info.Options.Required;
        }
      });
      return built;
    }();
    return table;
  }

  // The writer mostly keeps the record's order: the member after the last one is tried first.
  std::size_t Find(std::string_view key, NamingPolicy naming, std::size_t last) const {
    const std::size_t next = last + 1;
    if (next < Entries.size() && Entries[next].Info->JsonName(naming) == key) return next;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
      if (Entries[i].Info->JsonName(naming) == key) return i;
    }
    return std::size_t(-1);
  }
};

template <DescribedRecord T>
const StreamFrameOps& StreamRecordOps() {
  static constexpr StreamFrameOps ops{
      [](StreamFrame& frame, std::string_view key, JsonStreamReader& reader) {
        const auto& table = StreamRecordTable<T>::Get();
        T& record = *static_cast<T*>(frame.Out);
        const std::size_t found = table.Find(key, reader.Context().Settings.Naming, frame.Index);
        if (found == std::size_t(-1)) {
          if (frame.Unmapped != nullptr) {
            reader.KeepUnmapped(*frame.Unmapped, key);
          } else {
            reader.SetNext({});
          }
          return;
        }
        frame.Index = found;
        if (!frame.Seen.empty()) frame.Seen[found] = 1;
        const auto& entry = table.Entries[found];
        reader.Context().Path.Push(entry.Info->JsonName(reader.Context().Settings.Naming));
        frame.Pushed = true;
        reader.SetNext({entry.Ops, entry.Address(record), entry.Info->Options.Converter.get()});
      },
      nullptr,
      [](StreamFrame& frame, JsonStreamReader& reader) {
        const auto& table = StreamRecordTable<T>::Get();
        if (frame.Seen.empty()) return;
        for (std::size_t i = 0; i < table.Entries.size(); ++i) {
          const MemberInfo& info = *table.Entries[i].Info;
          if (info.Options.Required && frame.Seen[i] == 0) {
            ThrowMissingMember(reader.Context().Path,
                               info.JsonName(reader.Context().Settings.Naming));
          }
        }
      }};
  return ops;
}

template <class U>
struct StreamList {
  static void Element(StreamFrame& frame, JsonStreamReader& reader) {
    auto& list = *static_cast<std::vector<U>*>(frame.Out);
    // Judged from the last key of the first element on; see GrownCapacity.
    if (frame.Index == 1) frame.Start = reader.Position();
    if (list.size() == list.capacity()) {
      list.reserve(reader.GrownCapacity(frame, list.capacity(), sizeof(U)));
    }
    reader.Context().Path.Push(frame.Index++);
    frame.Pushed = true;
    reader.SetNext(StreamSlotOf(list.emplace_back()));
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
  static constexpr StreamFrameOps ops{nullptr, &StreamList<U>::Element, &StreamList<U>::End};
  return ops;
}

template <class U>
const StreamFrameOps& StreamMapOps() {
  static constexpr StreamFrameOps ops{
      [](StreamFrame& frame, std::string_view key, JsonStreamReader& reader) {
        auto& map = *static_cast<std::map<std::string, U>*>(frame.Out);
        frame.Key.assign(key);
        reader.Context().Path.Push(std::string_view(frame.Key));
        frame.Pushed = true;
        reader.SetNext(StreamSlotOf(map[frame.Key]));
      },
      nullptr, [](StreamFrame&, JsonStreamReader&) {}};
  return ops;
}

template <class T>
void StreamObject(T& out, JsonStreamReader& reader) {
  if constexpr (OptionalOf<T>::value) {
    StreamObject(out.emplace(), reader);
  } else if constexpr (IsTextMap<T>::value) {
    out.clear();
    reader.Open(StreamMapOps<typename T::mapped_type>(), &out);
  } else if constexpr (DescribedRecord<T>) {
    StreamFrame& frame = reader.Open(StreamRecordOps<T>(), &out);
    frame.Index = std::size_t(-1);
    const auto& table = StreamRecordTable<T>::Get();
    frame.Seen.assign(table.AnyRequired ? table.Entries.size() : 0, 0);
    if (table.Unmapped != nullptr) {
      frame.Unmapped = static_cast<UnmappedMembers*>(table.Unmapped(out));
      frame.Unmapped->Members.clear();
    }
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
    reader.Open(StreamListOps<typename T::value_type>(), &out);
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
