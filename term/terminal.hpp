// The live terminal front-end on ncursesw: shows the emulated screen at the
// terminal's top-left and feeds the console the keys typed. It only reads
// video memory and the console cursor, and only supplies keys.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "popwin/common/error.hpp"
#include "popwin/emu/keys.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/screen/display.hpp"
#include "term/cell_output.hpp"
#include "term/pacer.hpp"
#include "term/palette.hpp"
#include "term/shown.hpp"

// The curses library's screen, named here only to be held.
struct screen;

namespace popwin::term {

// The terminal taken over to show one display: what it shows, the copy of
// what it was last sent and the bytes that present it. Its lifetime is the
// order of the terminal's use: made by Start, given back by Finish (or by
// the destructor, however the run ends); only one is live at a time, since
// the terminal and the signals it answers are the process's.
class Terminal {
 public:
  // Takes over the terminal on standard input and output: UTF-8 output in
  // any locale, colours as deep as the terminal offers (24-bit when
  // COLORTERM is truecolor or 24bit and the description database has the
  // direct-colour form of TERM's terminal), and the machine's key source and
  // the runtime-error handler set to the terminal's; a crash signal gives
  // the terminal back before it ends the program. Null, with nothing
  // changed, when TERM names no terminal the description database has, or
  // another terminal is live.
  [[nodiscard]] static std::unique_ptr<Terminal> Start(Display& display);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The display shown, whose machine's key source is the terminal's.
  [[nodiscard]] Display& Shown() const { return display_; }

  // A frame of a live run (see LiveDisplay): follows a resize, then presents
  // the cells that changed, without calling a primitive.
  void PresentFrame();

  // A paced frame of a live run: unless the run is stopped, lets `pacer`
  // keep the pace, then presents as PresentFrame does, looking at the held
  // signals once. A frame that shows nothing new (no cell, no cursor, no
  // resize) passes with no system call while the pacer allows it (see
  // FramePacer::MayPassUnwaited): the next frame that changes something
  // sleeps to its own time. False, with nothing presented or waited for,
  // once stopped.
  bool PresentPacedFrame(FramePacer& pacer);

  // Until called again with null, every wait for a key first lets `pacer`
  // keep the pace (the frames written before the wait are shown in real
  // time) and afterwards resumes it, since the beam runs in real time while
  // a person types.
  void PaceKeyWaits(FramePacer* pacer) { pacer_ = pacer; }

  // One line shown outside the emulated screen while the terminal is live:
  // below it when the terminal has a row more, beside its last row when it
  // has the columns, and over the right end of its last row in reverse
  // video only when it has neither. Empty takes it away.
  void ShowNotice(std::string_view notice);

  // Whether an interrupt, termination or hang-up has stopped the run, or
  // the terminal is gone, looking for a signal that came in meanwhile. Once
  // stopped, every key request gets EndOfInput.
  [[nodiscard]] bool Stopped();

  // Presents the screen and waits for the next key the PC keyboard has (see
  // KeyOfCurses); EndOfInput once the run is stopped or the terminal went
  // away.
  [[nodiscard]] emu::Key WaitForKey() { return NextKey(); }

  // Shows the last screen, gives the terminal back as it was, then prints
  // the final screen into it; the key source and the error handler are
  // taken away. Returns the exit status: 0, or 128 plus the signal that
  // ended the run (130 for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP or a
  // terminal that went away). Once finished, it only returns the status.
  [[nodiscard]] int Finish();

 private:
  explicit Terminal(Display& display) : display_(display) {}
  bool TakeOver();
  void Stop(int status);
  // Whether a stop came since the last look at the held signals, as a sleep
  // that let them in noted it, without looking again.
  bool StoppedMeanwhile();

  // The presenting (terminal_present.cpp).
  void Present();
  // Whether a present would send anything but the notice.
  [[nodiscard]] bool ShowsChange() const;
  void DrawNotice();
  bool WriteAll(const std::string& bytes);
  void FollowTerminalSize();
  void ShowSizeMessage();

  // The keys (terminal_keys.cpp).
  emu::Key NextKey();
  bool KeyReady();
  static emu::Key NextKeyOf(void* context);
  static bool KeyReadyOf(void* context);

  static void RunErrorOnTerminal(void* context, ErrorCode code, const Place& at);

  Display& display_;
  ::screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Monochrome;
  ShownScreen shown_;
  // The bytes a present sends.
  CellOutput output_;
  bool tooSmall_ = false;
  // Once a stop is seen every further key request gets EndOfInput.
  bool stopped_ = false;
  int status_ = 0;
  // Installed from the take-over until Finish, whatever ends the run.
  std::optional<emu::ScopedKeySource> keySource_;
  std::optional<ScopedRunErrorHandler> errorHandler_;
  // Keeps the pace around each wait for a key, in a paced live run.
  FramePacer* pacer_ = nullptr;
  // Shown outside the emulated screen; see ShowNotice.
  std::string notice_;
  // Where the last present put the terminal's cursor.
  ConsolePosition shownCursor_{0, 0};
  // Writing the terminal's bottom-right cell would scroll it.
  bool lastCellScrolls_ = false;
  // A key KeyReady found, for the next key request.
  std::optional<emu::Key> pending_;
  // A write found the terminal gone (EIO, EPIPE): nothing more is sent.
  bool gone_ = false;
  // A write was left off when a stop came while the terminal had no room.
  bool cutShort_ = false;
};

}  // namespace popwin::term
