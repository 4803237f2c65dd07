#include "popwin/screen/text.hpp"

#include <span>

#include "popwin/common/checked.hpp"
#include "screen/cell_run.hpp"
#include "screen/video.hpp"

namespace popwin {

namespace {

// Each cell after its own retrace wait, on a paced port, and any run the
// unpaced form leaves: apart from the usual call, and handed the query's
// facts one by one in registers, so that the usual call can end in a jump
// to it and keeps nothing for it.
[[gnu::noinline]] void WriteTextPaced(Machine& machine, std::uint16_t segment, std::int16_t columns,
                                      std::uint16_t offset, const Text& text, std::uint8_t attr) {
  const VideoState video{
      &machine, segment, StatusPortOf(segment), columns,
      segment == machine.Segment() ? static_cast<unsigned>(machine.ScreenBytes()) : 0u};
  ForEachStretchOfRun(video, offset, static_cast<int>(text.size()),
                      [&machine, segment, text, attr](int k, std::uint16_t at, int n) {
                        (void)machine.WriteText(
                            segment, at, std::span(text.data() + k, static_cast<std::size_t>(n)),
                            attr);
                      });
}

// The cells of a text that runs off the screen's end: offsets wrap at 64 KiB
// as the adapter's do, and the cells from the one at offset 0 on are back on
// the screen. The cells up to the screen's end are done; interrupts go on
// again after the rest.
[[gnu::noinline]] void WriteWrappedRest(Machine& machine, std::uint16_t segment,
                                        std::uint16_t offset, const Text& text, std::uint8_t attr) {
  const std::size_t wrapAt = (0x10000u - offset) / 2;
  if (wrapAt < text.size()) {
    machine.UnpacedRetraceWaits(machine.WriteText(segment, 0, text.substr(wrapAt), attr));
  }
  machine.EnableInterrupts();
}

// A text from `offset` on the machine that answered the query. Unpaced,
// every wait ends at once: the text goes in one run, which the machine stops
// at the screen's end, and the waits of the cells it wrote are counted after
// it, which nothing can tell apart; the checks of the screen's bounds are the
// machine's alone. Interrupts go on again after the rest of a run that
// wraps; nothing between can throw.
[[gnu::always_inline]] inline void WriteTextRun(const VideoState& video, std::uint16_t offset,
                                                const Text& text, std::uint8_t attr) {
  Machine& machine = *video.machine;
  // A run from an odd offset has no whole cell; the paced form leaves it.
  if (machine.PortPaced() || video.statusPort != machine.StatusPort() || offset % 2 != 0)
      [[unlikely]] {
    WriteTextPaced(machine, video.segment, video.columns, offset, text, attr);
    return;
  }
  machine.DisableInterrupts();
  const std::size_t written = machine.WriteText(video.segment, offset, text, attr);
  machine.UnpacedRetraceWaits(written);
  if (written != text.size() && offset != 0) [[unlikely]] {
    WriteWrappedRest(machine, video.segment, offset, text, attr);
    return;
  }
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
  const Machine& machine = display.machine;
  if (machine.GetBiosObserver() != nullptr || machine.PortPaced()) [[unlikely]] {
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
