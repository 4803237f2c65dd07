/*
 * Rebuilds one screen cell when the window stack changes from one arrangement to another. It first
 * collects, from bottom to top, the shown windows that had a part in the cell, and copies out what
 * the cell held just above each one. It then replays the new stack upward from the bare
 * background, with each window saving what is beneath it before adding its own part. Windows are
 * matched between the two sides by identity, since their levels may differ.
 */
#include <array>
#include <cstddef>

#include "window/cell_pass.hpp"
#include "window/pass_cells.hpp"

namespace popwin {

namespace {

[[nodiscard]] ScreenCell& SaveCell(Session& session, const PassWindow& window, int row, int col) {
  return RowOf(session.windows.table.screenSave, window.saveOffset, window.covered, row, col,
               col + 1)[0];
}

[[nodiscard]] ScreenCell& FaceCell(Session& session, const PassWindow& window, int row, int col) {
  return RowOf(session.windows.stack.hiddenFaces, window.saveOffset, FaceOf(window.row), row, col,
               col + 1)[0];
}

}  // namespace

// What the cell holds over each window before (the save of the next one up,
// or the screen over the top one) gives the faces, and from what lies under
// the lowest window the windows after save and leave their parts in turn.
void OneCell(Session& session, const PassSide& was, const PassSide& becomes, int row, int col,
             ScreenCell& screen) {
  std::array<const PassWindow*, kMaxWindows> wasColumn{};
  std::array<Part, kMaxWindows> wasPart{};
  std::array<ScreenCell, kMaxWindows + 1> over{};
  std::size_t depth = 0;
  for (std::int16_t level = was.lowest; level <= was.top; ++level) {
    const PassWindow& window = was.at(level);
    const Part part = window.shown ? PartAt(window, row, col) : Part::None;
    if (part == Part::None) continue;
    wasColumn[depth] = &window;
    wasPart[depth] = part;
    ++depth;
  }
  // With two windows here, over[0] is the save of the upper one and over[1] is the screen. All old
  // saves are copied before the new stack writes its own, as both use the same buffer.
  for (std::size_t k = 0; k < depth; ++k) {
    over[k] = k + 1 < depth ? SaveCell(session, *wasColumn[k + 1], row, col) : screen;
  }
  ScreenCell value = depth > 0 ? SaveCell(session, *wasColumn[0], row, col) : screen;
  for (std::size_t k = 0; k < depth; ++k) {
    if (wasPart[k] != Part::Face) continue;
    // Stays false also for a window that the new stack no longer has.
    bool staysShown = false;
    for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
      if (becomes.at(level).identity == wasColumn[k]->identity)
        staysShown = becomes.at(level).shown;
    }
    if (!staysShown) FaceCell(session, *wasColumn[k], row, col) = over[k];
  }
  for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
    const PassWindow& window = becomes.at(level);
    const Part part = window.shown ? PartAt(window, row, col) : Part::None;
    if (part == Part::None) continue;
    SaveCell(session, window, row, col) = value;
    if (part == Part::Shade) {
      // Shaded afresh from the new value beneath, so a shadow follows whatever now lies under it.
      value = Shaded(value);
    } else if (part == Part::Face) {
      // depth stands for "had no part in this cell before"; such a window takes its cell from the
      // kept faces.
      std::size_t from = depth;
      for (std::size_t k = 0; k < depth; ++k) {
        if (wasColumn[k]->identity == window.identity) from = k;
      }
      value = from < depth ? over[from] : FaceCell(session, window, row, col);
    }
  }
  screen = value;
}

}  // namespace popwin
