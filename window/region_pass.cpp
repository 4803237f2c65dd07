/*
 * Redraws one area of the screen for a change of the window stack, working on a Region that is
 * written once at the end. The windows of `was` are first taken off from the top down, each face
 * kept in hiddenFaces and the cells beneath put back. The windows of `becomes` are then laid on
 * from the bottom up, each saving what it covers before its face and shadow go on.
 */
#include <algorithm>

#include "window/cell_pass.hpp"
#include "window/pass_cells.hpp"

namespace popwin {

void Pass(Session& session, const PassSide& was, const PassSide& becomes, const Rect& area) {
  StackState& stack = session.windows.stack;
  SaveBuffer& saves = session.windows.table.screenSave;
  Region region(session, area);
  const int regionEnd = area.col + area.width;
  // Where a shown window reaches the region: the rows and columns of its
  // covered rectangle there, and the columns of its face.
  struct Reach {
    int top, bottom, first, end, faceFirst, faceEnd;
  };
  // Clips to the area with exclusive ends: covered columns 10 to 30 in an area of 20 to 40 give 20
  // to 30. False for a hidden window or one that misses the area.
  const auto reach = [&](const PassWindow& window, Reach& r) {
    const Rect& rect = window.covered;
    const Rect face = FaceOf(window.row);
    r = Reach{std::max<int>(rect.row, area.row),
              std::min<int>(rect.row + rect.height, area.row + area.height),
              std::max<int>(rect.col, area.col),
              std::min<int>(rect.col + rect.width, regionEnd),
              std::max<int>(face.col, area.col),
              std::min<int>(face.col + face.width, regionEnd)};
    return window.shown && r.top < r.bottom && r.first < r.end;
  };
  for (std::int16_t level = was.top; level >= was.lowest; --level) {
    const PassWindow& window = was.at(level);
    Reach r{};
    if (!reach(window, r)) continue;
    const Rect face = FaceOf(window.row);
    for (int row = r.top; row < r.bottom; ++row) {
      // The face must be taken before the copy below overwrites it.
      if (HoldsRow(face, row) && r.faceFirst < r.faceEnd) {
        Copy(region.Row(row, r.faceFirst, r.faceEnd),
             RowOf(stack.hiddenFaces, window.saveOffset, face, row, r.faceFirst, r.faceEnd));
      }
      Copy(RowOf(saves, window.saveOffset, window.covered, row, r.first, r.end),
           region.Row(row, r.first, r.end));
    }
  }
  // Upward, so that each save area takes in the windows already laid beneath it.
  for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
    const PassWindow& window = becomes.at(level);
    Reach r{};
    if (!reach(window, r)) continue;
    const Rect face = FaceOf(window.row);
    for (int row = r.top; row < r.bottom; ++row) {
      Copy(region.Row(row, r.first, r.end),
           RowOf(saves, window.saveOffset, window.covered, row, r.first, r.end));
      if (HoldsRow(face, row) && r.faceFirst < r.faceEnd) {
        Copy(RowOf(stack.hiddenFaces, window.saveOffset, face, row, r.faceFirst, r.faceEnd),
             region.Row(row, r.faceFirst, r.faceEnd));
      }
      // Shading comes after the save, so the saved cells keep their unshaded attributes.
      const Columns shade = ShadeOn(ShadowStripsOf(window.row), row);
      const int shadeFirst = std::max(shade.first, r.first);
      const int shadeEnd = std::min(shade.end, r.end);
      if (shadeFirst < shadeEnd) {
        for (ScreenCell& cell : region.Row(row, shadeFirst, shadeEnd)) cell = Shaded(cell);
      }
    }
  }
  region.Write();
}

}  // namespace popwin
