// Log lines carry text read from files and the command line; bytes that are not text never
// reach the terminal as they are (an escape sequence could rewrite the screen).
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/core/Log.h"

namespace orbek {
namespace {

TEST(Printable, InvalidBytesAndControlsAreEscapedAndValidTextStays) {
  struct Case {
    std::string given;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a\xff"
       "b",
       "a\\xffb"},
      {"\x1b[2J", "\\x1b[2J"},
      {"tab\there\nnew", "tab\\x09here\\x0anew"},
      {"del\x7f", "del\\x7f"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},             // a sequence cut short
      {"over \xc0\xaf", "over \\xc0\\xaf"},           // an overlong form of '/'
      {"half \xed\xa0\x80", "half \\xed\\xa0\\x80"},  // a lone surrogate
      {std::string("nul\0!", 5), "nul\\x00!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(log::printable(c.given), c.shown);
  }
}

TEST(Printable, LogLinesAreWrittenPrintable) {
  testing::LogCapture log;
  log::error("scene.json:1:9: malformed JSON: last read: '\"\xff'");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "error: scene.json:1:9: malformed JSON: last read: '\"\\xff'");
}

}  // namespace
}  // namespace orbek
