// The terminal's presenting: the cells that changed, the notice and the
// cursor composed into one write, and the layout after a resize.
#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <span>
#include <string>

#include "popwin/common/text.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/display.hpp"
#include "term/frame_write.hpp"
#include "term/signals.hpp"
#include "term/terminal.hpp"

namespace popwin::term {

namespace {

// A cursor movement costs about as many bytes as this many cells.
constexpr int kCellsSentOver = 6;

}  // namespace

// The notice goes where it covers no cell of the emulated screen when the
// terminal has room for that; only then is it drawn over the screen.
void Terminal::DrawNotice() {
  if (notice_.empty()) return;
  const emu::Machine& machine = display_.machine;
  const int length = static_cast<int>(notice_.size());
  if (LINES > machine.Rows()) {
    output_.Text(machine.Rows(), 0, notice_.substr(0, static_cast<std::size_t>(COLS)), false);
  } else if (COLS > machine.Columns() + length) {
    output_.Text(machine.Rows() - 1, machine.Columns() + 1, notice_, false);
  } else {
    const int col = std::max(0, COLS - length);
    output_.Text(machine.Rows() - 1, col, notice_.substr(0, static_cast<std::size_t>(COLS - col)),
                 true);
  }
}

// False when not all of the bytes went out: then what the terminal shows is
// no longer known, and the next present draws every cell. A terminal that
// is gone ends the run as a hang-up does, and is sent nothing more.
bool Terminal::WriteAll(const std::string& bytes) {
  if (gone_) return false;
  // A write left off may have cut a sequence short: CAN ends it, so the
  // next bytes are not taken for the rest of it.
  FrameWrite sent = cutShort_ ? WriteFrame(STDOUT_FILENO, "\x18") : FrameWrite::Sent;
  if (sent == FrameWrite::Sent) {
    cutShort_ = false;
    sent = WriteFrame(STDOUT_FILENO, bytes);
  }
  switch (sent) {
    case FrameWrite::Sent:
      return true;
    case FrameWrite::Stopped:
      cutShort_ = true;
      break;
    case FrameWrite::Gone:
      gone_ = true;
      if (!stopped_) Stop(128 + SIGHUP);
      break;
  }
  shown_.Forget();
  output_.Forget();
  return false;
}

// Sends the cells that changed since the last present, the notice and the
// console cursor, in one write.
void Terminal::Present() {
  CellOutput& output = output_;
  output.Begin();
  const emu::Machine& machine = display_.machine;
  // Erasing to the end of a row would reach past the emulated screen on a
  // wider terminal.
  const bool rowsEndTogether = COLS == machine.Columns();
  const std::span<const std::uint8_t> screen = machine.Screen();
  const auto columns = static_cast<std::size_t>(machine.Columns());
  int lastRow = -1;
  int nextCol = 0;
  // On the row of the last cell drawn: the cells erased, and the blanks
  // found too few to erase.
  int erasedUntil = 0;
  int noRunUntil = 0;
  const int drawn =
      shown_.Update(machine, [&](int row, int col, std::uint16_t cell, std::uint8_t mode) -> int {
        if (row != lastRow) {
          erasedUntil = 0;
          noRunUntil = 0;
        }
        if (col < erasedUntil) return 0;
        if (lastCellScrolls_ && row == LINES - 1 && col == COLS - 1) return 0;
        // A row of blanks of one background, as a full redraw and a window
        // moved away leave them, goes as one erasure.
        const CellOutput::Look& look = output.LookOf(CellAttr(cell), mode);
        if (col >= noRunUntil && CellOutput::ShowsBackgroundOnly(CellCode(cell), look)) {
          const int background = look.style.background;
          // How far from here on the cells of the row, changed or not, show
          // that background alone: they can be erased as one.
          const int blanks = output.BlankRun(
              screen.subspan(
                  2 * (static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(col)),
                  2 * static_cast<std::size_t>(machine.Columns() - col)),
              background, mode);
          const bool toEndOfRow = rowsEndTogether && col + blanks == machine.Columns();
          const int least = output.EraseThreshold(toEndOfRow, background);
          if (least > 0 && blanks >= least) {
            output.Erase(row, col, blanks, toEndOfRow, CellAttr(cell), mode);
            lastRow = row;
            nextCol = col + blanks;
            erasedUntil = nextCol;
            return blanks - 1;
          }
          // Every later start in the same run is shorter still.
          noRunUntil = col + blanks;
        }
        // A few unchanged cells between two changed ones on a row are sent
        // again rather than moved over: fewer bytes, and a line of text
        // reaches the terminal in one piece.
        if (row == lastRow && col > nextCol && col - nextCol <= kCellsSentOver) {
          for (int between = nextCol; between < col; ++between) {
            const std::uint16_t shown = machine.CellAt(row, between);
            output.Cell(row, between, CellCode(shown), CellAttr(shown), mode);
          }
        }
        output.Cell(row, col, CellCode(cell), look);
        lastRow = row;
        nextCol = col + 1;
        return 0;
      });
  const ConsolePosition cursor = ConsoleCursor(display_);
  // Nothing to send: no cell changed and the cursor stayed (a frame in which
  // nothing was written, a key that was not echoed).
  if (drawn == 0 && cursor.row == shownCursor_.row && cursor.col == shownCursor_.col) {
    return;
  }
  DrawNotice();
  output.End(cursor.row - 1, cursor.col - 1);
  if (WriteAll(output.Bytes())) shownCursor_ = cursor;
}

bool Terminal::ShowsChange() const {
  const ConsolePosition cursor = ConsoleCursor(display_);
  return shown_.Differs(display_.machine) || cursor.row != shownCursor_.row ||
         cursor.col != shownCursor_.col || WindowChangeSeen();
}

void Terminal::ShowSizeMessage() {
  const emu::Machine& machine = display_.machine;
  const std::string message = "Terminal too small: " + std::to_string(COLS) + "x" +
                              std::to_string(LINES) + ", popwin needs " +
                              std::to_string(machine.Columns()) + "x" +
                              std::to_string(machine.Rows()) + "; Ctrl-C quits";
  erase();
  mvaddnstr(0, 0, message.c_str(), COLS);
  refresh();
}

// Every resize, and the start, lays the whole terminal out anew.
void Terminal::FollowTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    // resize_term, not resizeterm: the latter queues a KEY_RESIZE, which
    // would bring us straight back here.
    resize_term(size.ws_row, size.ws_col);
  }
  const emu::Machine& machine = display_.machine;
  tooSmall_ = LINES < machine.Rows() || COLS < machine.Columns();
  clearok(curscr, TRUE);
  erase();
  shown_.Forget();
  // The curses library moves the cursor and sets its own style as it clears.
  output_.Forget();
  shownCursor_ = ConsolePosition{0, 0};
  if (tooSmall_) {
    ShowSizeMessage();
  } else {
    // The terminal is cleared now, before the next present draws every cell.
    refresh();
  }
}

void Terminal::PresentFrame() {
  if (screen_ == nullptr) return;
  if (TakeWindowChange()) FollowTerminalSize();
  if (!tooSmall_) Present();
}

bool Terminal::PresentPacedFrame(FramePacer& pacer) {
  if (stopped_) return false;
  // Nothing to wake for: the frames until the next change are slept away
  // together, and a run that changes nothing for a while looks at the
  // signals only when it next waits.
  if (screen_ != nullptr && !tooSmall_ && pacer.MayPassUnwaited() && !ShowsChange()) return true;
  if (Stopped()) return false;
  pacer.KeepPace();
  // The sleep let the held signals in as they came; without one no time
  // passed since the look above.
  if (StoppedMeanwhile()) return false;
  if (screen_ == nullptr) return true;
  if (TakeWindowChangeSeen()) FollowTerminalSize();
  if (!tooSmall_) Present();
  return true;
}

void Terminal::ShowNotice(std::string_view notice) {
  notice_.assign(notice);
  if (screen_ == nullptr) return;
  // Where an earlier notice was, the terminal is cleared and the next
  // present draws afresh.
  FollowTerminalSize();
}

}  // namespace popwin::term
