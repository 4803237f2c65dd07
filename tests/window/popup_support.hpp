// What the pop-up tests share: keys given by their BIOS words, the screen as
// it stood each time a pop-up asked for a key, and everything a pop-up must
// leave as it found it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "popwin/emu/machine.hpp"
#include "popwin/screen/keyboard.hpp"
#include "tests/window/window_support.hpp"

namespace popwin::testing {

// Feeds the machine these keys, then the end of the keys, and takes the
// screen each time a key is asked for: Seen()[k] is the screen while key k
// was awaited, and the one after the last key the screen at the end of them.
class Keyboard {
 public:
  Keyboard(emu::Machine& machine, std::vector<std::uint16_t> words);
  // As above, with a pointer: each KeyPointer among the words brings the
  // next batch of events, which the pointer then gives until it is empty.
  Keyboard(emu::Machine& machine, std::vector<std::uint16_t> words,
           std::vector<std::vector<emu::PointerEvent>> batches);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  [[nodiscard]] const std::vector<Screenshot>& Seen() const { return seen_; }
  // The console cursor as it stood at each request.
  [[nodiscard]] const std::vector<int>& CursorCells() const { return cursorCells_; }
  [[nodiscard]] std::size_t Requests() const { return seen_.size(); }

 private:
  static emu::Key Next(void* context);
  static bool TakePointer(void* context, emu::PointerEvent& event);

  emu::Machine& machine_;
  std::vector<std::uint16_t> words_;
  std::size_t next_ = 0;
  std::vector<Screenshot> seen_;
  std::vector<int> cursorCells_;
  std::vector<std::vector<emu::PointerEvent>> batches_;
  std::size_t nextBatch_ = 0;
  std::vector<emu::PointerEvent> batch_;
  std::size_t nextEvent_ = 0;
};

// A pointer event at a screen cell.
[[nodiscard]] emu::PointerEvent PointerAt(emu::PointerEvent::Action action, int row, int col);

// The words of a text's characters as typed.
[[nodiscard]] std::vector<std::uint16_t> Typing(const std::string& text);

// Everything a pop-up must give back: the screen, the console cursor, the
// open levels of the window table with the level above them as the next
// window's save offset sees it, and the frame characters.
struct Kept {
  Screenshot screen;
  int consoleCursorCell;
  std::vector<int> openLevels;
  std::vector<std::string> frame;
  bool operator==(const Kept&) const = default;
};
[[nodiscard]] Kept KeptNow(const Session& session);
std::ostream& operator<<(std::ostream& out, const Kept& kept);

// The glyphs of `count` cells from (row, col) on, in UTF-8.
[[nodiscard]] std::string Shown(const Screenshot& screen, int row, int col, int count);

// The attribute of `count` cells from (row, col) on, when they all share one;
// -1 otherwise.
[[nodiscard]] int SharedAttr(const Screenshot& screen, int row, int col, int count);

}  // namespace popwin::testing
