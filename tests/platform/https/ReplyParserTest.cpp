#include "platform/https/ReplyParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace platform::https {
namespace {

using ::testing::HasSubstr;

// Feeds the bytes in pieces of the given size, then ends the connection unless the reply is
// complete by then.
ExchangeReply Parse(const std::string& bytes, std::size_t piece, bool head = false) {
  ReplyParser parser(head);
  for (std::size_t at = 0; at < bytes.size() && !parser.Complete(); at += piece) {
    parser.Feed(std::string_view(bytes).substr(at, piece));
  }
  if (!parser.Complete()) parser.End();
  return parser.Reply();
}

TEST(ReplyParserTest, ReadsTheBodyHoweverItIsFramed) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::string body;
    bool head = false;
  };
  const Case cases[] = {
      {"length", "HTTP/1.1 202 Accepted\r\nContent-Length: 2\r\n\r\n{}", 202, "{}"},
      {"bytes after the reply are not read", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}tail",
       200, "{}"},
      {"no reason", "HTTP/1.0 500\r\nContent-Length: 4\r\n\r\ndown", 500, "down"},
      {"equal lengths twice", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\ncontent-length: 1\r\n\r\nx",
       200, "x"},
      {"chunked with extension and trailer",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"
       "3;name=value\r\nabc\r\nA\r\n0123456789\r\n0\r\nChecked: yes\r\n\r\n",
       200, "abc0123456789"},
      {"to the end of the connection", "HTTP/1.1 200 OK\r\n\r\nall of it", 200, "all of it"},
      {"interim replies first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
       "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n",
       201, ""},
      {"no body for 204 whatever its length",
       "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", 204, ""},
      {"no body for 304", "HTTP/1.1 304 Not Modified\r\n\r\n", 304, ""},
      {"no body for HEAD", "HTTP/1.1 200 OK\r\nContent-Length: 120\r\n\r\n", 200, "", true},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, c.bytes.size()}) {
      const ExchangeReply reply = Parse(c.bytes, piece, c.head);
      EXPECT_EQ(reply.StatusCode, c.status) << c.name << ", pieces of " << piece;
      EXPECT_EQ(reply.Body, c.body) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(ReplyParserTest, KeepsTheFieldsOfTheFinalReplyInTheirOrder) {
  const ExchangeReply reply = Parse(
      "HTTP/1.1 100 Continue\r\nEarly: 1\r\n\r\nHTTP/1.1 200 OK\r\nB: two  words \r\n"
      "A:\tx\r\nB:\r\nContent-Length: 0\r\n\r\n",
      5);
  const HeaderFields expected = {
      {"B", "two  words"}, {"A", "x"}, {"B", ""}, {"Content-Length", "0"}};
  EXPECT_EQ(reply.Headers, expected);
}

TEST(ReplyParserTest, RefusesMalformedReplies) {
  struct Case {
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"", "ended without a reply"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabc", "ended before the reply was complete"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", "ended before the reply was complete"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab",
       "ended before the reply was complete"},
      {"ICY 200 OK\r\n\r\n", "does not start with HTTP/1.1"},
      {"HTTP/2 200 OK\r\n\r\n", "does not start with HTTP/1.1"},
      {"http/1.1 200 OK\r\n\r\n", "does not start with HTTP/1.1"},
      {"HTTP/1.1 20 OK\r\n\r\n", "no three-digit status"},
      {"HTTP/1.1 2000 OK\r\n\r\n", "no three-digit status"},
      {"HTTP/1.1 2x0 OK\r\n\r\n", "no three-digit status"},
      {"HTTP/1.1 200 O\x01K\r\n\r\n", "reason phrase holds a control character"},
      {"HTTP/1.1 099 Low\r\n\r\n", "status 099 is unknown"},
      {"HTTP/1.1 600 High\r\n\r\n", "status 600 is unknown"},
      {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n", "switches protocols"},
      {"HTTP/1.1 200 OK\nContent-Length: 0\n\n", "without CR LF"},
      {"HTTP/1.1 200 OK\r\nA: b\rc\r\n\r\n", "a CR of its own"},
      {"HTTP/1.1 200 OK\r\nA: b\r\n folded\r\n\r\n", "folded"},
      {"HTTP/1.1 200 OK\r\nA : b\r\n\r\n", "no name of its own"},
      {"HTTP/1.1 200 OK\r\n: b\r\n\r\n", "no name of its own"},
      {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n", "no name of its own"},
      {std::string("HTTP/1.1 200 OK\r\nA: b\0c\r\n\r\n", 27), "A holds a control character"},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", "Content-Length is not a number"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1, 1\r\n\r\nx", "Content-Length is not a number"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
       "Content-Length is not a number"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy",
       "Content-Length fields disagree"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "gzip, chunked is not"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n",
       "Transfer-Encoding is given twice"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: "
       "3\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       "both Content-Length and a transfer coding"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "chunk size is not"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\n", "chunk size is not"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n",
       "chunk size is not"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n",
       "longer than its size"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nbad trailer\r\n\r\n",
       "no name of its own"},
  };
  for (const Case& c : cases) {
    try {
      const ExchangeReply reply = Parse(c.bytes, 3);
      ADD_FAILURE() << "read as status " << reply.StatusCode << ": " << c.bytes;
    } catch (const MalformedReplyError& error) {
      EXPECT_THAT(error.Message(), HasSubstr(c.reason)) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace platform::https
