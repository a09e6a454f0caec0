#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Error.h"
#include "platform/https/Exchange.h"

namespace platform::https {

// A reply that breaks the rules of HTTP/1.1 in a way this client does not read past.
class MalformedReplyError : public core::Error {
 public:
  using core::Error::Error;
};

// Reads one HTTP/1.1 reply from the bytes of its connection, as they arrive, by strict rules:
// - a status line "HTTP/1.0" or "HTTP/1.1", a three-digit status of 100 to 599 and an optional
//   reason; interim replies (1xx) are read past, except 101, which nothing here asks for;
// - lines end with CR LF; header names are tokens with the colon right after them; values hold
//   no control character but tab; folded lines are refused;
// - the body is as long as Content-Length says (repeated fields must agree), or chunked (the
//   only transfer coding taken, never together with Content-Length), or runs to the end of the
//   connection; replies to HEAD and of status 204 and 304 have none.
// Anything else throws MalformedReplyError. Bytes after a complete reply are not read.
class ReplyParser {
 public:
  explicit ReplyParser(bool headRequest = false) : headRequest_(headRequest) {}

  // Takes the next bytes of the connection.
  void Feed(std::string_view bytes);
  // The connection ended: completes a body that runs to its end; throws when the reply is not
  // complete otherwise.
  void End();

  bool Complete() const { return state_ == State::Complete; }
  // The reply once complete.
  const ExchangeReply& Reply() const { return reply_; }

 private:
  enum class State {
    StatusLine,
    Headers,
    Body,
    ChunkSize,
    ChunkData,
    ChunkEnd,
    Trailers,
    UntilEnd,
    Complete
  };

  // The next whole line of the buffer without its CR LF; none until it has arrived.
  std::optional<std::string> TakeLine();
  void ReadStatusLine(std::string_view line);
  void ReadHeaderLine(std::string_view line);
  void StartBody();
  void ReadChunkSize(std::string_view line);

  bool headRequest_;
  State state_ = State::StatusLine;
  std::string buffer_;
  std::size_t taken_ = 0;
  ExchangeReply reply_;
  std::optional<uint64_t> contentLength_;
  bool chunked_ = false;
  uint64_t remaining_ = 0;
};

}  // namespace platform::https
