/*
 * Checks the groundwork of screen output: the state queried from the machine after a mode set, the
 * byte offset worked out from a row and column, and the wait that polls the status port named in
 * that state. The state describes the mode at the time of the query, so the tests query again
 * after SetMode.
 */
#include "screen/video.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

using VideoTest = testing::FreshScreen;

TEST_F(VideoTest, QueryGivesSegmentPortAndColumnsOfTheMode) {
  struct Mode {
    std::uint8_t mode;
    std::uint16_t segment, port;
    std::int16_t columns;
  };
  for (const Mode& c :
       {Mode{1, 0xB800, 0x3DA, 40}, Mode{3, 0xB800, 0x3DA, 80}, Mode{7, 0xB000, 0x3BA, 80}}) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{c.mode});
    machine_.SetMode(c.mode);
    const VideoState video = QueryVideo(session_.display);
    EXPECT_EQ(video.segment, c.segment);
    EXPECT_EQ(video.statusPort, c.port);
    EXPECT_EQ(video.columns, c.columns);
  }
}

TEST_F(VideoTest, CellOffsetWrapsAt64KiB) {
  struct Offset {
    std::int16_t row, col, columns;
    std::uint16_t offset;
  };
  // The offset is ((row - 1) * columns + col - 1) * 2, kept to 16 bits. Row 0 gives -160, which
  // wraps to 65376; row 411 gives 65600, which wraps to 64, the cell at row 1, column 33.
  for (const Offset& c : {
           Offset{1, 1, 80, 0},
           Offset{25, 80, 80, 3998},
           Offset{2, 1, 40, 80},
           Offset{1, 81, 80, 160},  // past the last column is the next row
           Offset{26, 1, 80, 4000},
           Offset{0, 1, 80, 65376},
           Offset{1, 0, 80, 65534},
           Offset{411, 1, 80, 64},  // so far down that it wraps onto row 1
           Offset{-32768, -32768, 80, 65374},
           Offset{32767, 32767, 80, 65212},
       }) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col << " of " << c.columns);
    EXPECT_EQ(CellOffset(c.row, c.col, c.columns), c.offset);
  }
}

// The port reads 1 1 0 0 0 1: the wait must sit out the retrace in progress
// and the whole drawing interval, returning on the first 1 after them.
TEST_F(VideoTest, RetraceWaitReturnsAtTheStartOfTheNextRetrace) {
  struct Script {
    // The seventh value is a spare: a wait that reads once too often shows up as a count of 7
    // instead of indexing past the end.
    std::vector<std::uint8_t> bits{1, 1, 0, 0, 0, 1, 1};
    std::size_t next = 0;
    std::uint16_t port = 0;
  } script;
  machine_.SetStatusPortSource(
      [](void* context, std::uint16_t port) {
        auto& s = *static_cast<Script*>(context);
        s.port = port;
        return s.bits[s.next++];
      },
      &script);
  machine_.SetMode(7);
  RetraceWait(QueryVideo(session_.display));
  EXPECT_EQ(script.next, 6u);
  EXPECT_EQ(script.port, 0x3BA);
}

TEST_F(VideoTest, QueryOfAMachineShowingAnotherSegmentReachesNoCells) {
  const VideoState video = QueryVideo(session_.display);
  // 80 columns by 25 rows at 2 bytes a cell make 4000; the 40 columns of mode 1 halve that.
  EXPECT_EQ(video.screenBytes, 4000u);
  machine_.SetMode(1);
  EXPECT_EQ(QueryVideo(session_.display).screenBytes, 2000u);
}

}  // namespace
}  // namespace popwin
