/*
 * Feeds a text through Boost.JSON's push parser and writes its events straight into typed values.
 * A typed value goes to the slot in next_, set by Read for the root, by a frame's Key for a member
 * or entry, and by its Element for an array element. A scalar is written at once; an object or
 * array opens a frame that takes the events until its end. Values for a converter, kept as JSON,
 * unmapped or skipped go through StartKept and FinishKept. The first failure is held until the
 * parser has checked the text, so a syntax error is reported ahead of it.
 */
#include "platform/json/JsonStreamReader.h"

#include <algorithm>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/error.hpp>
#include <boost/json/serialize.hpp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/NearestDouble.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonText.h"

namespace platform::json {
namespace {

// The parser's handler: every event goes to the reader, whose failures wait until the text has
// been checked to its end.
class StreamParserEvents {
 public:
  // The parser requires these limits of its handler. At the largest size_t they never bite; lists
  // are bounded in GrownCapacity instead.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  explicit StreamParserEvents(JsonStreamReader& reader) : reader_(reader) {}

  bool on_document_begin(boost::system::error_code&) { return true; }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_object_begin(boost::system::error_code&) {
    return Forward([&] { reader_.BeginObject(); });
  }
  bool on_object_end(std::size_t size, boost::system::error_code&) {
    return Forward([&] { reader_.EndObject(size); });
  }
  bool on_array_begin(boost::system::error_code&) {
    return Forward([&] { reader_.BeginArray(); });
  }
  bool on_array_end(std::size_t size, boost::system::error_code&) {
    return Forward([&] { reader_.EndArray(size); });
  }
  bool on_key_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    reader_.Split().append(part.data(), part.size());
    return true;
  }
  bool on_key(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    const std::string_view key = Whole(part);
    Forward([&] { reader_.Key(key); });
    // Cleared only after the event, because key may be a view into this buffer, and cleared even
    // after a failure, so that the next key or string does not start with old parts.
    reader_.Split().clear();
    return true;
  }
  bool on_string_part(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    reader_.Split().append(part.data(), part.size());
    return true;
  }
  bool on_string(boost::json::string_view part, std::size_t, boost::system::error_code&) {
    StreamToken token{.Kind = TokenKind::String};
    token.Text = Whole(part);
    Forward([&] { reader_.Scalar(token); });
    reader_.Split().clear();
    return true;
  }
  bool on_number_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_int64(int64_t value, boost::json::string_view, boost::system::error_code&) {
    StreamToken token{.Kind = TokenKind::Integer};
    token.Whole = value;
    return Forward([&] { reader_.Scalar(token); });
  }
  bool on_uint64(uint64_t value, boost::json::string_view, boost::system::error_code&) {
    StreamToken token{.Kind = TokenKind::Integer};
    token.Unsigned = value;
    token.IsUnsigned = true;
    return Forward([&] { reader_.Scalar(token); });
  }
  // The parser's own double is off by a unit in the last place for some texts; the whole text is
  // in one buffer, so the number is read again from its text.
  bool on_double(double, boost::json::string_view text, boost::system::error_code&) {
    StreamToken token{.Kind = TokenKind::Float};
    token.Real = core::NearestDouble({text.data(), text.size()});
    token.Text = {text.data(), text.size()};
    return Forward([&] { reader_.Scalar(token); });
  }
  bool on_bool(bool value, boost::system::error_code&) {
    StreamToken token{.Kind = TokenKind::Boolean};
    token.Flag = value;
    return Forward([&] { reader_.Scalar(token); });
  }
  bool on_null(boost::system::error_code&) {
    return Forward([&] { reader_.Scalar(StreamToken{}); });
  }
  bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

 private:
  // Returns true even after a failure, so the parser goes on checking syntax. Later events are
  // dropped, since the frames and slots may be half set by then.
  template <class Fn>
  bool Forward(Fn&& fn) {
    if (reader_.Failed()) return true;
    try {
      fn();
    } catch (...) {
      reader_.Fail();
    }
    return true;
  }

  std::string_view Whole(boost::json::string_view part) {
    std::string& split = reader_.Split();
    // With no earlier parts the view points into the text itself and nothing is copied; Key relies
    // on that to learn the position.
    if (split.empty()) return {part.data(), part.size()};
    split.append(part.data(), part.size());
    return split;
  }

  JsonStreamReader& reader_;
};

// Stops at the largest value instead of wrapping, so that a huge bound does not turn into a tiny
// one.
std::size_t SaturatedSum(std::size_t a, std::size_t b) {
  return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max()
                                                         : a + b;
}

std::size_t SaturatedProduct(std::size_t a, std::size_t b) {
  return b != 0 && a > std::numeric_limits<std::size_t>::max() / b
             ? std::numeric_limits<std::size_t>::max()
             : a * b;
}

template <class Word>
Word LoadWord(const char* at) {
  // Copying the bytes allows a load from an address that is not aligned for Word.
  Word word;
  std::memcpy(&word, at, sizeof(Word));
  return word;
}

// Whether a key of up to 16 bytes, as JSON names mostly are, is the name: in a few loads, with
// no call.
inline bool IsShortName(std::string_view key, std::string_view name) {
  const std::size_t size = key.size();
  // A longer key is reported as different even when it is equal; FindMember then compares it in
  // full.
  if (size != name.size() || size > 16) return false;
  const char* x = key.data();
  const char* y = name.data();
  // Two loads that may overlap cover the whole key: for 11 bytes they read bytes 0 to 7 and 3 to
  // 10. The 4-byte case below works the same way.
  if (size >= 8) {
    return ((LoadWord<uint64_t>(x) ^ LoadWord<uint64_t>(y)) |
            (LoadWord<uint64_t>(x + size - 8) ^ LoadWord<uint64_t>(y + size - 8))) == 0;
  }
  if (size >= 4) {
    return ((LoadWord<uint32_t>(x) ^ LoadWord<uint32_t>(y)) |
            (LoadWord<uint32_t>(x + size - 4) ^ LoadWord<uint32_t>(y + size - 4))) == 0;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (x[i] != y[i]) return false;
  }
  return true;
}

// The found member is read next.
void ReadMember(StreamFrame& frame, std::size_t found, JsonStreamReader& reader) {
  // Index serves twice: the path names this member by it, and RecordKey tries the member after it
  // for the next key.
  frame.Index = found;
  frame.Reading = true;
  // Seen is filled only for records with required members, so an empty one means there is nothing
  // to track.
  if (!frame.Seen.empty()) frame.Seen[found] = 1;
  const StreamMember& member = frame.Members->Members[found];
  reader.SetNext({member.Ops, static_cast<char*>(frame.Out) + member.Offset, member.Converter});
}

// The member the key names anywhere in the record; without one the value is kept as unmapped or
// skipped. Out of line, so that RecordKey saves no registers for the member it finds in order.
[[gnu::noinline]] void FindMember(StreamFrame& frame, std::string_view key,
                                  JsonStreamReader& reader) {
  const StreamMembers& members = *frame.Members;
  // A repeated key is found here again and its value is read into the same member once more. An
  // unknown key leaves Index alone, so the next guess still follows the last member found.
  for (std::size_t i = 0; i < members.Names.size(); ++i) {
    if (members.Names[i] == key) return ReadMember(frame, i, reader);
  }
  frame.Reading = false;
  if (frame.Unmapped != nullptr) {
    reader.KeepUnmapped(*frame.Unmapped, key);
  } else {
    reader.SetNext({});
  }
}

void RecordKey(StreamFrame& frame, std::string_view key, JsonStreamReader& reader) {
  const StreamMembers& members = *frame.Members;
  // The writer mostly keeps the record's order: the member after the last one is tried first.
  const std::size_t next = frame.Index + 1;
  if (next < members.Names.size() && IsShortName(key, members.Names[next])) {
    return ReadMember(frame, next, reader);
  }
  FindMember(frame, key, reader);
}

void RecordEnd(StreamFrame& frame, JsonStreamReader& reader) {
  if (frame.Seen.empty()) return;
  const StreamMembers& members = *frame.Members;
  for (std::size_t i = 0; i < members.Members.size(); ++i) {
    if (members.Members[i].Required && frame.Seen[i] == 0) {
      ThrowMissingMember(reader.Context().Path, members.Names[i]);
    }
  }
}

void RecordSegment(const StreamFrame& frame, std::string& text) {
  JsonPath::AppendMember(text, frame.Members->Names[frame.Index]);
}

constexpr StreamFrameOps kRecordOps{&RecordKey, nullptr, &RecordEnd, &RecordSegment};

}  // namespace

void StreamElementSegment(const StreamFrame& frame, std::string& text) {
  // Element counts an element before it is read, so the third one has Index 3 and is shown as [2].
  JsonPath::AppendIndex(text, frame.Index - 1);
}

void StreamEntrySegment(const StreamFrame& frame, std::string& text) {
  JsonPath::AppendMember(text, frame.Key);
}

JsonStreamReader::JsonStreamReader(const JsonSettings& settings, const ReadBounds& bounds)
    : context_{settings, JsonPath(*this)}, bounds_(bounds) {}

void JsonStreamReader::Read(std::string_view text, StreamSlot root) {
  if (root.Ops != nullptr && root.Converter == nullptr) root.Converter = ConverterOf(*root.Ops);
  next_ = root;
  text_ = text;
  // The byte budget for list elements grows with the text: 4 bytes per text byte and an allowance
  // of 1000 give a 100-byte text 1400 bytes.
  room_ = SaturatedSum(SaturatedProduct(bounds_.ElementBytesPerTextByte, text.size()),
                       bounds_.ElementBytesAllowance);
  roomLeft_ = room_;
  boost::json::basic_parser<StreamParserEvents> parser({}, *this);
  boost::system::error_code error;
  // The false says that no more text follows, so a document cut short is an error. The parser
  // stops after one complete document, and what it leaves unread counts as extra data.
  const std::size_t used = parser.write_some(false, text.data(), text.size(), error);
  if (!error && used < text.size()) error = boost::json::error::extra_data;
  if (error) throw JsonError("Invalid JSON text: " + error.message());
  if (failure_) std::rethrow_exception(failure_);
}

std::size_t JsonStreamReader::LikelyElements(const char* start, std::size_t read) const {
  // Without a key since start there is no element length to judge by, as in a list of plain
  // numbers. The test also keeps the division below from dividing by zero.
  if (start == nullptr || position_ <= start) return 0;
  const auto one = static_cast<std::size_t>(position_ - start);
  const auto rest = static_cast<std::size_t>(text_.data() + text_.size() - position_);
  // With 2 elements read, 50 bytes for the judged one and 5000 bytes left, this gives 2 + 100 =
  // 102, and the margin makes it 102 + 3 + 1 = 106.
  const std::size_t likely = read + rest / one;
  return likely + likely / 32 + 1;
}

std::size_t JsonStreamReader::GrownCapacity(const StreamFrame& frame, std::size_t capacity,
                                            std::size_t elementBytes) {
  // The text does not tell the length of a list: once two elements are read, one whole element
  // (from the last key of the first to the last key of the second) judges it, so that a long
  // list of records is not moved over and over as it grows. Before and after that, it doubles.
  std::size_t wanted = capacity == 0 ? 1 : 2 * capacity;
  if (frame.Index == 2) wanted = std::max(wanted, LikelyElements(frame.Start, frame.Index));
  // The capacity that the remaining bytes allow: at capacity 4, with 100 bytes left and 24-byte
  // elements, it is 4 + 4 = 8.
  const std::size_t fits = SaturatedSum(capacity, roomLeft_ / elementBytes);
  const std::size_t limit = std::min(bounds_.MaxElements, fits);
  if (capacity >= limit) {
    // StreamList asks for room before it marks the new element as being read, so the path names
    // the list and not an element.
    const std::string at = "JSON array at " + context_.Path.ToString();
    if (capacity >= bounds_.MaxElements) {
      throw JsonBoundError(at + " holds more than " + std::to_string(bounds_.MaxElements) +
                           " elements.");
    }
    throw JsonBoundError(at + " would take more than the " + std::to_string(room_) +
                         " bytes that the lists of a text of " + std::to_string(text_.size()) +
                         " bytes may take.");
  }
  wanted = std::min(wanted, limit);
  // Only the growth is charged. It cannot exceed roomLeft_, because wanted was cut to what fits.
  roomLeft_ -= (wanted - capacity) * elementBytes;
  return wanted;
}

void JsonStreamReader::GiveBack(std::size_t bytes) { roomLeft_ = SaturatedSum(roomLeft_, bytes); }

StreamFrame& JsonStreamReader::Open(const StreamFrameOps& ops, void* out) {
  // Closed frames stay in the deque and are reused with their buffers, so the fields are reset
  // below. Key is not: a map assigns it before marking an entry as being read.
  if (depth_ == frames_.size()) frames_.emplace_back();
  StreamFrame& frame = frames_[depth_++];
  top_ = &frame;
  frame.Ops = &ops;
  frame.Out = out;
  frame.Index = 0;
  frame.Members = nullptr;
  frame.Converter = nullptr;
  frame.Seen.clear();
  frame.Start = nullptr;
  frame.Reading = false;
  frame.Unmapped = nullptr;
  return frame;
}

void JsonStreamReader::OpenRecord(const StreamRecordTable& table, void* out) {
  StreamFrame& frame = Open(kRecordOps, out);
  // No member has been found yet: adding 1 wraps to 0, so RecordKey tries the first member for the
  // first key.
  frame.Index = std::size_t(-1);
  frame.Members = &MembersOf(table);
  if (frame.Members->AnyRequired) frame.Seen.assign(frame.Members->Members.size(), 0);
  if (table.Unmapped != nullptr) {
    frame.Unmapped = table.Unmapped(out);
    // Entries the record already held, such as those from its default, must not mix with the ones
    // read now.
    frame.Unmapped->Texts.clear();
  }
}

const StreamMembers& JsonStreamReader::MembersOf(const StreamRecordTable& table) {
  const StreamMembers& named = table.ByNaming[static_cast<std::size_t>(context_.Settings.Naming)];
  if (context_.Settings.Converters.empty()) return named;
  // The table is shared by every read of the type, so the settings' converters go on a copy owned
  // by this reader. Open frames may point into the map's values: adding other record types does
  // not move them.
  const auto [at, added] = resolved_.try_emplace(&table, named);
  if (added) {
    for (StreamMember& member : at->second.Members) {
      // A member's own converter stays in place; the settings are asked only where there is none.
      if (member.Converter == nullptr) member.Converter = ConverterOf(*member.Ops);
    }
  }
  return at->second;
}

void JsonStreamReader::Write(std::string& text) const {
  // Goes from the outermost frame inwards. A frame between two members or elements adds no
  // segment.
  for (std::size_t i = 0; i < depth_; ++i) {
    const StreamFrame& frame = frames_[i];
    if (frame.Reading) frame.Ops->Segment(frame, text);
  }
}

void JsonStreamReader::KeepUnmapped(UnmappedMembers& unmapped, std::string_view key) {
  // An empty slot alone would mean skipping; unmapped_ beside it tells StartKept to keep the text.
  // The key is copied because its view may point into the split buffer, which is cleared after the
  // key event.
  next_ = {};
  unmapped_ = &unmapped;
  unmappedKey_.assign(key);
}

inline bool JsonStreamReader::StartValue() {
  // An array element has no key before it to set the slot, so the array's frame sets it here,
  // before next_ is looked at.
  if (top_ != nullptr && top_->Ops->Element != nullptr) top_->Ops->Element(*top_, *this);
  if (next_.Ops != nullptr && next_.Converter == nullptr && !next_.Ops->KeepsJson) return false;
  return StartKept();
}

bool JsonStreamReader::StartKept() {
  keeping_ = true;
  skipping_ = next_.Ops == nullptr && unmapped_ == nullptr;
  keptDepth_ = 0;
  // FinishKept works from this copy of the slot once the value is complete.
  kept_ = next_;
  if (unmapped_ != nullptr) {
    keptText_.clear();
    keptComma_ = false;
  } else if (!skipping_) {
    // The stack must be reset before each tree. The nodes of successive trees share one monotonic
    // resource, which gives its memory back only with the reader.
    keptStack_.reset(boost::json::storage_ptr(&keptNodes_));
  }
  return true;
}

void JsonStreamReader::EndValue() {
  if (top_ != nullptr) top_->Reading = false;
}

void JsonStreamReader::EndFrame() {
  // End runs while the frame is still open, so an error about a required member carries the path
  // of this record. Only then does the parent become the top, with its member marked as done.
  top_->Ops->End(*top_, *this);
  --depth_;
  top_ = depth_ == 0 ? nullptr : &frames_[depth_ - 1];
  EndValue();
}

void JsonStreamReader::Keep(const StreamToken& token) {
  if (unmapped_ != nullptr) return KeepText(token);
  switch (token.Kind) {
    case TokenKind::Integer:
      if (token.IsUnsigned) {
        keptStack_.push_uint64(token.Unsigned);
      } else {
        keptStack_.push_int64(token.Whole);
      }
      break;
    case TokenKind::Float:
      keptStack_.push_double(token.Real);
      break;
    case TokenKind::String:
      keptStack_.push_string({token.Text.data(), token.Text.size()});
      break;
    case TokenKind::Boolean:
      keptStack_.push_bool(token.Flag);
      break;
    default:
      keptStack_.push_null();
  }
}

void JsonStreamReader::KeptSeparator() {
  // In [1,{"a":2}] the 1 sets the flag, so the brace is written as ",{" and clears it; the key "a"
  // and the 2 after its colon then get no comma.
  if (keptComma_) keptText_ += ',';
  keptComma_ = false;
}

// A number that a double holds and writes as exactly is written in the double's form, as the
// tree's double is; any other keeps the text it came as.
void JsonStreamReader::KeepText(const StreamToken& token) {
  KeptSeparator();
  switch (token.Kind) {
    case TokenKind::Integer:
      keptText_ += token.IsUnsigned ? std::to_string(token.Unsigned) : std::to_string(token.Whole);
      break;
    case TokenKind::Float:
      if (const std::optional<double> exact = core::ExactDouble(token.Text)) {
        keptText_ += WriteJson(boost::json::value(*exact));
      } else {
        keptText_ += token.Text;
      }
      break;
    case TokenKind::String:
      // The token holds the unescaped text, so serializing it adds the quotes and escapes again.
      keptText_ +=
          boost::json::serialize(boost::json::string_view(token.Text.data(), token.Text.size()));
      break;
    case TokenKind::Boolean:
      keptText_ += token.Flag ? "true" : "false";
      break;
    default:
      keptText_ += "null";
  }
  keptComma_ = true;
}

void JsonStreamReader::FinishKept(const StreamToken* scalar) {
  // Cleared before the value is handed over, so that the next event starts a value of its own.
  keeping_ = false;
  if (skipping_) {
    skipping_ = false;
  } else if (unmapped_ != nullptr) {
    // Reset to null here, or the next value to be kept would be taken for an unmapped one too.
    std::exchange(unmapped_, nullptr)->Keep(unmappedKey_, keptText_);
  } else {
    const boost::json::value value = keptStack_.release();
    if (kept_.Converter != nullptr) {
      // The tree holds an integer beyond 64 bits only as a double, so its digits go along
      // separately. That works for a value that is itself a scalar; inside an object or array the
      // digits are not passed.
      kept_.Ops->Through(kept_.Out, *kept_.Converter, value,
                         scalar != nullptr ? scalar->WideInteger() : std::string_view(), context_);
    } else {
      kept_.Ops->Keep(kept_.Out, value, *this);
    }
  }
  EndValue();
}

void JsonStreamReader::BeginObject() {
  // While a value is being kept, StartValue must not run: it would ask the open frame for a new
  // slot for something nested inside the kept value.
  if (keeping_ || StartValue()) {
    ++keptDepth_;
    if (unmapped_ != nullptr) {
      KeptSeparator();
      keptText_ += '{';
    }
    return;
  }
  // Opens a frame when the type takes an object, and throws a mismatch otherwise.
  next_.Ops->Object(next_.Out, *this);
}

void JsonStreamReader::EndObject(std::size_t size) {
  if (keeping_) {
    if (unmapped_ != nullptr) {
      keptText_ += '}';
      keptComma_ = true;
    } else if (!skipping_) {
      // Folds the last size key and value pairs on the stack into one object, which then counts as
      // a single value for whatever encloses it.
      keptStack_.push_object(size);
    }
    // Depth 0 means that this bracket closes the kept value itself and not something nested in it.
    if (--keptDepth_ == 0) FinishKept();
    return;
  }
  EndFrame();
}

void JsonStreamReader::BeginArray() {
  if (keeping_ || StartValue()) {
    ++keptDepth_;
    if (unmapped_ != nullptr) {
      KeptSeparator();
      keptText_ += '[';
    }
    return;
  }
  next_.Ops->Array(next_.Out, *this);
}

void JsonStreamReader::EndArray(std::size_t size) {
  if (keeping_) {
    if (unmapped_ != nullptr) {
      keptText_ += ']';
      keptComma_ = true;
    } else if (!skipping_) {
      keptStack_.push_array(size);
    }
    if (--keptDepth_ == 0) FinishKept();
    return;
  }
  EndFrame();
}

void JsonStreamReader::Key(std::string_view key) {
  // A key put together from parts lies in the split buffer and not in the text, so it leaves the
  // position at the key before it.
  if (key.data() >= text_.data() && key.data() < text_.data() + text_.size()) {
    position_ = key.data();
  }
  if (keeping_) {
    if (unmapped_ != nullptr) {
      KeptSeparator();
      keptText_ += boost::json::serialize(boost::json::string_view(key.data(), key.size()));
      keptText_ += ':';
    } else if (!skipping_) {
      keptStack_.push_key({key.data(), key.size()});
    }
    return;
  }
  // A key comes only inside an object, and one that is not being kept has opened a frame, so top_
  // is set here.
  top_->Ops->Key(*top_, key, *this);
}

void JsonStreamReader::Scalar(const StreamToken& token) {
  if (keeping_ || StartValue()) {
    if (!skipping_) Keep(token);
    // At depth 0 the scalar is the whole kept value and ends it at once; deeper, it is part of an
    // object or array whose closing bracket does that.
    if (keptDepth_ == 0) FinishKept(&token);
    return;
  }
  next_.Ops->Scalar(next_.Out, token, *this);
  EndValue();
}

}  // namespace platform::json
