// popwin-demo headless on input no keyboard would type: every byte value,
// NUL bytes, invalid UTF-8, every kind of line end, a line of a million
// bytes, input that stops in the middle of a line or never starts. Each run
// must end with status 0 and a sane final screen; the checked build of the
// demo also proves that nothing was written outside the screen or the save
// buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/process.hpp"
#include "tests/reliability/demo_runs.hpp"

namespace popwin::testing {
namespace {

// The four windows' rectangles: row, column, height, width.
struct Box {
  int row, col, height, width;
  [[nodiscard]] bool HasInside(int r, int c) const {
    return r > row && r < row + height - 1 && c > col && c < col + width - 1;
  }
};
constexpr Box kWindows[] = {{2, 2, 5, 20}, {3, 25, 10, 30}, {8, 60, 14, 12}, {17, 2, 4, 57}};

// Whether a cell can change after start-up: a window's interior, or the rows
// the typed line is echoed on (23 on, since a line of 255 reaches row 25).
bool MayChange(int row, int col) {
  if (row >= 23) return true;
  for (const Box& box : kWindows) {
    if (box.HasInside(row, col)) return true;
  }
  return false;
}

// The screen as 25 rows of 80 glyphs each, or a failure.
::testing::AssertionResult ParseScreen(const std::string& text,
                                       std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> glyphs;
    for (std::size_t at = 0; at < line.size();) {
      const auto lead = static_cast<unsigned char>(line[at]);
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (lead == 0x1B) return ::testing::AssertionFailure() << "an escape sequence";
      if ((lead & 0xC0) == 0x80 || at + length > line.size()) {
        return ::testing::AssertionFailure() << "invalid UTF-8 in row " << rows.size() + 1;
      }
      glyphs.push_back(line.substr(at, length));
      at += length;
    }
    if (glyphs.size() != 80) {
      return ::testing::AssertionFailure()
             << "row " << rows.size() + 1 << " has " << glyphs.size() << " glyphs";
    }
    rows.push_back(glyphs);
  }
  if (rows.size() != 25) return ::testing::AssertionFailure() << rows.size() << " rows";
  if (text.empty() || text.back() != '\n') return ::testing::AssertionFailure() << "no last LF";
  return ::testing::AssertionSuccess();
}

std::string Bytes(int first, int last) {
  std::string bytes;
  for (int b = first; b <= last; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

std::string EveryByteInLinesOf16() {
  std::string lines;
  for (int first = 0; first < 256; first += 16) lines += Bytes(first, first + 15) + '\n';
  return lines;
}

std::string MillionVariedBytes() {
  std::string line;
  line.reserve(1'000'000);
  for (std::size_t k = 0; line.size() < 1'000'000; ++k) {
    const auto byte = static_cast<char>((k * 7) % 256);
    if (byte != '\n') line.push_back(byte);
  }
  return line;
}

TEST(BadInputTest, EveryRunEndsWithStatusZeroAndASaneFinalScreen) {
  const Finished startUp = RunHeadlessDemo(kDemoPath, "");
  ASSERT_EQ(startUp.status, 0) << startUp.err;
  std::vector<std::vector<std::string>> startRows;
  ASSERT_TRUE(ParseScreen(startUp.out, startRows));

  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"empty input", ""},
      {"every byte 0 to 255 in one run", Bytes(0, 255)},
      {"every byte 0 to 255 in lines of 16", EveryByteInLinesOf16()},
      {"every byte 0 to 255, then END", Bytes(0, 255) + "\nEND\n"},
      {"NUL bytes", std::string("\0\0ab\0cd\0\n\0\n", 12) + "END\n"},
      {"invalid UTF-8",
       "\xff\xfe hello \xc3\x28 \xa0\xa1 \xe2\x28\xa1 \xf0\x28\x8c\xbc \xc0\xaf \xed\xa0\x80\n"},
      {"CRLF line ends", "hello world\r\nsecond\r\n\r\nEND\r\n"},
      {"CR line ends", "hello world\rsecond\r\rEND\r"},
      {"LF CR line ends", "hello world\n\rsecond\n\r"},
      {"a line of a million varied bytes", MillionVariedBytes() + "\n"},
      {"a million bytes without a line end", std::string(1'000'000, 'q')},
      {"no final line end", "first line\nsecond line"},
      {"end of input after an edit key", "abc\x1b"},
      {"end of input after a Backspace", "abc\x7f"},
      {"a thousand Backspaces and Escapes",
       std::string(1000, '\x7f') + "x" + std::string(1000, '\x1b') + "y\n"},
      {"ten thousand empty lines", std::string(10'000, '\n')},
      {"many short lines",
       [] {
         std::string lines;
         for (int k = 0; k < 3000; ++k) lines += "line " + std::to_string(k) + '\n';
         return lines;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = RunHeadlessDemo(kDemoPath, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(ParseScreen(run.out, rows));
    // Frames, titles, the prompt and every cell outside the windows are as
    // they were after start-up: bad input reaches only the windows' insides
    // and the echo.
    for (std::size_t row = 1; row <= 25; ++row) {
      for (std::size_t col = 1; col <= 80; ++col) {
        if (MayChange(static_cast<int>(row), static_cast<int>(col))) continue;
        ASSERT_EQ(rows[row - 1][col - 1], startRows[row - 1][col - 1])
            << "row " << row << " col " << col;
      }
    }
    const Finished checked = RunHeadlessDemo(kCheckedDemoPath, c.input);
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, run.out);
  }
}

// The screen is the demo's only output: with standard output gone before it
// is written, the run ends quietly, either with status 0 or, like any program
// writing to a pipe nobody reads, by SIGPIPE; never by another signal.
TEST(BadInputTest, StandardOutputClosedEarlyEndsWithoutACrash) {
  const std::string input = "hello world\nEND\n";
  const Finished closed = RunWithClosedOutput(kDemoPath, input);
  EXPECT_TRUE(closed.status == 0 || closed.status == kSigpipeStatus) << closed.status;
  EXPECT_EQ(closed.err, "");

  const Finished head = RunToEnd({"bash", "-c",
                                  "printf 'hello world\\nEND\\n' | '" + std::string(kDemoPath) +
                                      "' | head -c 10; echo \" status ${PIPESTATUS[1]}\""});
  EXPECT_EQ(head.out.substr(0, 10), std::string(10, ' ')) << head.out;
  const bool quiet = head.out.ends_with(" status 0\n") || head.out.ends_with(" status 141\n");
  EXPECT_TRUE(quiet) << head.out;
  EXPECT_EQ(head.err, "");
}

}  // namespace
}  // namespace popwin::testing
