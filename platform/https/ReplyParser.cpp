/*
 * Turns the bytes of an HTTP/1.x reply, in whatever pieces they arrive, into a status, header
 * fields and a body. Feed adds them to buffer_ and runs a state machine: some states need a whole
 * line from TakeLine, the body states take what is there. The header lines record contentLength_
 * and chunked_, from which StartBody chooses how the body will end. End must be called when the
 * connection closes, since a body of unstated length is complete only then. Malformed input throws
 * MalformedReplyError.
 */
#include "platform/https/ReplyParser.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Text.h"
#include "platform/https/FieldText.h"

namespace platform::https {
namespace {

[[noreturn]] void Malformed(const std::string& reason) { throw MalformedReplyError(reason); }

// Text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Name and value of a header or trailer line.
std::pair<std::string_view, std::string_view> SplitField(std::string_view line) {
  // The line must not be empty, which both callers make sure of. The returned views point into it
  // and last no longer than it does.
  if (line.front() == ' ' || line.front() == '\t') Malformed("a header line is folded");
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
    Malformed("a header line has no name of its own before its colon");
  }
  const std::string_view name = line.substr(0, colon);
  const std::string_view value = TrimBlanks(line.substr(colon + 1));
  if (!IsFieldText(value)) {
    Malformed("the header field " + std::string(name) + " holds a control character");
  }
  return {name, value};
}

uint64_t ContentLengthOf(std::string_view value) {
  // Eighteen digits always fit 64 bits, so the sum below cannot overflow. A sign or a list such as
  // "5, 5" is refused.
  if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      })) {
    Malformed("Content-Length is not a number");
  }
  uint64_t length = 0;
  for (const char c : value) length = length * 10 + static_cast<uint64_t>(c - '0');
  return length;
}

}  // namespace

void ReplyParser::Feed(std::string_view bytes) {
  // Bytes after a complete reply are dropped.
  if (state_ == State::Complete) return;
  buffer_.append(bytes);
  bool more = true;
  while (more && state_ != State::Complete) {
    if (state_ == State::Body || state_ == State::ChunkData || state_ == State::UntilEnd) {
      const std::size_t available = buffer_.size() - taken_;
      // Takes no more than the body or chunk still lacks: with 10 bytes remaining and 4 available,
      // 4 are taken and the loop stops with 6 to come in later calls.
      const std::size_t count =
          state_ == State::UntilEnd
              ? available
              : static_cast<std::size_t>(std::min<uint64_t>(remaining_, available));
      reply_.Body.append(buffer_, taken_, count);
      taken_ += count;
      if (state_ == State::UntilEnd) break;
      remaining_ -= count;
      if (remaining_ > 0) break;
      // A chunk's data is followed by a line end of its own, which ChunkEnd consumes.
      state_ = state_ == State::Body ? State::Complete : State::ChunkEnd;
      continue;
    }
    const std::optional<std::string> line = TakeLine();
    // An unfinished line stays in buffer_ until a later call brings the rest.
    if (!line) break;
    switch (state_) {
      case State::StatusLine:
        ReadStatusLine(*line);
        state_ = State::Headers;
        break;
      case State::Headers:
        if (line->empty()) {
          StartBody();
        } else {
          ReadHeaderLine(*line);
        }
        break;
      case State::ChunkSize:
        ReadChunkSize(*line);
        break;
      case State::ChunkEnd:
        // The line is empty when the data stopped exactly at the announced size.
        if (!line->empty()) Malformed("a chunk is longer than its size");
        state_ = State::ChunkSize;
        break;
      case State::Trailers:
        if (line->empty()) {
          state_ = State::Complete;
        } else {
          // Trailer fields are checked for their form, but not added to the reply.
          SplitField(*line);
        }
        break;
      default:
        more = false;
        break;
    }
  }
  // Consumed bytes are removed once per call rather than after each line, which would move the
  // rest of the buffer every time.
  buffer_.erase(0, taken_);
  taken_ = 0;
}

void ReplyParser::End() {
  // Here the end of the connection is the regular end of the body; in the other unfinished states
  // it cuts the reply short.
  if (state_ == State::UntilEnd) state_ = State::Complete;
  if (state_ == State::Complete) return;
  if (state_ == State::StatusLine && buffer_.empty())
    Malformed("the connection ended without a reply");
  Malformed("the connection ended before the reply was complete");
}

std::optional<std::string> ReplyParser::TakeLine() {
  const std::size_t end = buffer_.find('\n', taken_);
  if (end == std::string::npos) return std::nullopt;
  // The first test keeps the second from looking at a byte before this line, or before the buffer
  // when taken_ is 0.
  if (end == taken_ || buffer_[end - 1] != '\r') Malformed("a line ends without CR LF");
  std::string line = buffer_.substr(taken_, end - 1 - taken_);
  taken_ = end + 1;
  if (line.find('\r') != std::string::npos) Malformed("a line holds a CR of its own");
  return line;
}

void ReplyParser::ReadStatusLine(std::string_view line) {
  if (!line.starts_with("HTTP/1.1 ") && !line.starts_with("HTTP/1.0 ")) {
    Malformed("the status line does not start with HTTP/1.1 or HTTP/1.0");
  }
  // The accepted prefixes are nine characters long, so the status is at 9 to 11 and the rest
  // starts at 12: "HTTP/1.1 200 OK" gives "200" and " OK". "HTTP/1.1 2000" is refused, as its rest
  // does not start with a space.
  const std::string_view code = line.substr(9, 3);
  const std::string_view reason = line.substr(std::min<std::size_t>(line.size(), 12));
  if (code.size() != 3 ||
      !std::all_of(code.begin(), code.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) ||
      (!reason.empty() && reason.front() != ' ')) {
    Malformed("the status line has no three-digit status");
  }
  if (!IsFieldText(reason)) Malformed("the reason phrase holds a control character");
  const int status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  if (status < 100 || status > 599) Malformed("the status " + std::string(code) + " is unknown");
  if (status == 101) Malformed("the server switches protocols, which nothing asked for");
  reply_.StatusCode = status;
  // Clears what an interim reply left behind, so that its fields and length do not count for the
  // real one.
  reply_.Headers.clear();
  contentLength_.reset();
  chunked_ = false;
}

void ReplyParser::ReadHeaderLine(std::string_view line) {
  const auto [name, value] = SplitField(line);
  if (core::EqualsAsciiIgnoreCase(name, "Content-Length")) {
    const uint64_t length = ContentLengthOf(value);
    // A repeated field is accepted as long as it gives the same length.
    if (contentLength_ && *contentLength_ != length) Malformed("Content-Length fields disagree");
    contentLength_ = length;
  } else if (core::EqualsAsciiIgnoreCase(name, "Transfer-Encoding")) {
    if (chunked_) Malformed("Transfer-Encoding is given twice");
    // Only the single coding "chunked" is undone here, so "gzip, chunked" is refused as well.
    if (!core::EqualsAsciiIgnoreCase(value, "chunked")) {
      Malformed("the transfer coding " + std::string(value) + " is not supported");
    }
    chunked_ = true;
  }
  // Stored as strings of their own, since name and value only point into the line.
  reply_.Headers.emplace_back(name, value);
}

void ReplyParser::StartBody() {
  const int status = reply_.StatusCode;
  if (status < 200) {
    // An interim reply: the real one follows.
    state_ = State::StatusLine;
    return;
  }
  // The two could disagree on where the body ends, so neither is preferred.
  if (chunked_ && contentLength_)
    Malformed("the reply has both Content-Length and a transfer coding");
  // These replies have no body even when their fields announce a length; waiting for one would
  // never end.
  if (headRequest_ || status == 204 || status == 304) {
    state_ = State::Complete;
  } else if (chunked_) {
    state_ = State::ChunkSize;
  } else if (contentLength_) {
    remaining_ = *contentLength_;
    state_ = remaining_ > 0 ? State::Body : State::Complete;
  } else {
    // With no length given, the body runs until the connection closes, which End reports.
    state_ = State::UntilEnd;
  }
}

void ReplyParser::ReadChunkSize(std::string_view line) {
  const std::size_t digits =
      std::min(line.find_first_not_of("0123456789abcdefABCDEF"), line.size());
  const std::string_view rest = TrimBlanks(line.substr(digits));
  // Fifteen hexadecimal digits take 60 bits, so the conversion cannot overflow. "1a;name=x" gives
  // 26, and the extension is checked but not used.
  if (digits == 0 || digits > 15 || (!rest.empty() && rest.front() != ';') || !IsFieldText(rest)) {
    Malformed("a chunk size is not a hexadecimal number");
  }
  remaining_ = std::stoull(std::string(line.substr(0, digits)), nullptr, 16);
  // A chunk of size 0 is the last one; the trailers and an empty line follow it.
  state_ = remaining_ > 0 ? State::ChunkData : State::Trailers;
}

}  // namespace platform::https
