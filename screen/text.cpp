#include "popwin/screen/text.hpp"

#include <span>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

// Only a watched machine's port is paced; asked so, the question costs
// nothing where the machine was just found not to be watched.
[[nodiscard]] bool Paced(const Machine& machine) {
  return machine.Watched() && machine.PortPaced();
}

// Each cell after its own retrace wait, on a paced port, and any run the
// unpaced form leaves: apart from the usual call, and handed the query's
// facts one by one in registers, so that the usual call can end in a jump
// to it and keeps nothing for it.
[[gnu::noinline]] void WriteTextPaced(Machine& machine, std::uint16_t segment, std::uint16_t offset,
                                      const Text& text, std::uint8_t attr) {
  // The walk needs no columns: the offset is worked out.
  const VideoState video{
      &machine, segment, StatusPortOf(segment), 0,
      segment == machine.Segment() ? static_cast<unsigned>(machine.ScreenBytes()) : 0u};
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [&machine, segment, text, attr](int k, std::uint16_t at, int n) {
                        (void)machine.WriteText(
                            segment, at, std::span(text.data() + k, static_cast<std::size_t>(n)),
                            attr);
                      });
}

// A text from `offset` on the machine that answered the query. Unpaced,
// every wait ends at once: a text whole on the screen goes in one run, and
// the waits of its cells are counted after it, which nothing can tell apart.
// One that the screen's end cuts short, whose rest may come back at the
// screen's start, goes the paced form's way, stretch by stretch with the
// same waits; the machine says which, so nothing is written before that is
// known and nothing is kept for it while the cells are written.
[[gnu::always_inline]] inline void WriteTextRun(const VideoState& video, std::uint16_t offset,
                                                const Text& text, std::uint8_t attr) {
  Machine& machine = *video.machine;
  const std::size_t length = text.size();
  // The paced form also takes the rare runs: one from an odd offset, which
  // has no whole cell, and one in a segment or on a port the machine has not.
  if (Paced(machine) || video.statusPort != machine.StatusPort() ||
      video.segment != machine.Segment() || offset % 2 != 0 ||
      machine.CellsOnScreen(video.segment, offset, length) < length) [[unlikely]] {
    WriteTextPaced(machine, video.segment, offset, text, attr);
    return;
  }
  machine.DisableInterrupts();
  machine.UnpacedRetraceWaits(machine.WriteText(video.segment, offset, text, attr));
  machine.EnableInterrupts();
}

// A text while an observer watches the BIOS, or on a paced port.
[[gnu::noinline]] void WriteTextWatched(Display& display, std::int16_t row, std::int16_t col,
                                        const Text& text, std::uint8_t attr) {
  const VideoState video = QueryVideo(display);
  WriteTextRun(video, CellOffset(row, col, video.columns), text, attr);
}

// The body of both operations. The usual text, unpaced with no one watching
// the BIOS, makes the same query and writes the same cells with no call left
// in it, so that it keeps everything in registers; the others go on to calls
// of their own.
[[gnu::always_inline]] inline void WriteTextFrom(Display& display, std::int16_t row,
                                                 std::int16_t col, const Text& text,
                                                 std::uint8_t attr) {
  if (display.machine.Watched()) [[unlikely]] {
    WriteTextWatched(display, row, col, text, attr);
    return;
  }
  const VideoState video = QueryVideo(display);
  WriteTextRun(video, CellOffset(row, col, video.columns), text, attr);
}

}  // namespace

void PutText(Display& display, const std::int16_t& row, const std::int16_t& col, const Text& text,
             const std::int16_t& attr) {
  if (text.empty()) return;
  WriteTextFrom(display, row, col, text, LowByte(attr));
}

void PutCentered(Display& display, const std::int16_t& row, const std::int16_t& leftCol,
                 const std::int16_t& rightCol, const Text& text, const std::int16_t& attr) {
  if (text.empty()) return;
  // Both halvings drop the remainder: a text leans to the left. A byte's
  // half less half of a text's length cannot overflow.
  const auto byteSum = static_cast<std::uint8_t>(LowByte(leftCol) + LowByte(rightCol));
  const auto centre = static_cast<std::int16_t>(byteSum >> 1);
  const std::int16_t startCol = Sub16(centre, static_cast<std::int16_t>(Length16(text) >> 1));
  WriteTextFrom(display, row, startCol, text, LowByte(attr));
}

}  // namespace popwin
