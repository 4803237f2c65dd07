/*
 * Plays a script of keys and pointer events into the emulated machine and records what a pop-up
 * shows while it runs. The machine calls back into a Keyboard through a bare context pointer, and
 * each key request stores the screen and cursor before it answers. Separate helpers gather the
 * state that must survive a pop-up and read glyphs and attributes out of a screenshot.
 */
#include "tests/window/popup_support.hpp"

#include <utility>

#include "popwin/screen/cp437.hpp"
#include "popwin/window/table.hpp"

namespace popwin::testing {

Keyboard::Keyboard(emu::Machine& machine, std::vector<std::uint16_t> words)
    : machine_(machine), words_(std::move(words)) {
  // The machine calls back through this address, so the object must stay alive and in place while
  // the sources are set.
  machine_.SetKeySource(emu::KeySource{Next, this});
}

Keyboard::Keyboard(emu::Machine& machine, std::vector<std::uint16_t> words,
                   std::vector<std::vector<emu::PointerEvent>> batches)
    : Keyboard(machine, std::move(words)) {
  // A delegating constructor cannot initialise members itself, so the batches are assigned here.
  batches_ = std::move(batches);
  machine_.SetPointerSource(emu::PointerSource{TakePointer, this});
}

Keyboard::~Keyboard() {
  machine_.SetKeySource(emu::KeySource{});
  machine_.SetPointerSource(emu::PointerSource{});
}

bool Keyboard::TakePointer(void* context, emu::PointerEvent& event) {
  auto& self = *static_cast<Keyboard*>(context);
  if (self.nextEvent_ >= self.batch_.size()) return false;
  event = self.batch_[self.nextEvent_++];
  return true;
}

emu::PointerEvent PointerAt(emu::PointerEvent::Action action, int row, int col) {
  return emu::PointerEvent{action, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col)};
}

emu::Key Keyboard::Next(void* context) {
  auto& self = *static_cast<Keyboard*>(context);
  // Recorded before the check for the end, so one key followed by the end gives two screens.
  self.seen_.push_back(TakeScreen(self.machine_));
  self.cursorCells_.push_back(CurrentDisplay().consoleCursorCell);
  if (self.next_ >= self.words_.size()) return emu::Key::Of(emu::Key::Kind::EndOfInput);
  const std::uint16_t word = self.words_[self.next_++];
  if (word == KeyPointer) {
    // A new batch replaces the old one, dropping events not yet taken; once the batches are used
    // up the pointer has nothing to give.
    self.batch_ = self.nextBatch_ < self.batches_.size() ? self.batches_[self.nextBatch_++]
                                                         : std::vector<emu::PointerEvent>{};
    self.nextEvent_ = 0;
  }
  return emu::Key::Pressed(word);
}

std::vector<std::uint16_t> Typing(const std::string& text) {
  std::vector<std::uint16_t> words;
  for (const char c : text) words.push_back(emu::PcKeyWord(static_cast<std::uint8_t>(c)));
  return words;
}

Kept KeptNow(const Session& session) {
  const WindowTable& table = session.windows.table;
  Kept kept{TakeScreen(session.display.machine), session.display.consoleCursorCell, {}, {}};
  kept.openLevels.push_back(table.windowCount);
  // Level 0 is included, so one open window gives the count, two levels of ten fields and the save
  // offset above: 22 values.
  for (int level = 0; level <= table.windowCount; ++level) {
    for (const LevelArray* field :
         {&table.winRow, &table.winHeight, &table.winCol, &table.winWidth, &table.winAttr,
          &table.winFrame, &table.winShadow, &table.winSaveOffset, &table.winCursorRow,
          &table.winCursorCol}) {
      kept.openLevels.push_back((*field)[level]);
    }
  }
  kept.openLevels.push_back(table.winSaveOffset[table.windowCount + 1]);
  const FrameChars& frame = session.windows.frame;
  for (const Text* text : {&frame.frameTopLeft, &frame.frameTopEdge, &frame.frameTopRight,
                           &frame.frameLeftEdge, &frame.frameRightEdge, &frame.frameBottomLeft,
                           &frame.frameBottomEdge, &frame.frameBottomRight}) {
    kept.frame.emplace_back(*text);
  }
  return kept;
}

std::ostream& operator<<(std::ostream& out, const Kept& kept) {
  return out << "cursor cell " << kept.consoleCursorCell << ", " << kept.openLevels.size()
             << " table values, frame " << kept.frame.size() << " characters";
}

std::string Shown(const Screenshot& screen, int row, int col, int count) {
  std::string glyphs;
  for (int k = 0; k < count; ++k) glyphs += Cp437Utf8(CellCode(At(screen, row, col + k)));
  return glyphs;
}

// The further cells are held against the first, which is read even for a count of 0.
int SharedAttr(const Screenshot& screen, int row, int col, int count) {
  const int attr = CellAttr(At(screen, row, col));
  for (int k = 1; k < count; ++k) {
    if (CellAttr(At(screen, row, col + k)) != attr) return -1;
  }
  return attr;
}

}  // namespace popwin::testing
