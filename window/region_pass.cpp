#include <algorithm>

#include "window/cell_pass.hpp"
#include "window/pass_cells.hpp"

namespace popwin {

void Pass(Session& session, const PassSide& was, const PassSide& becomes, const Rect& area) {
  StackState& stack = session.windows.stack;
  SaveBuffer& saves = session.windows.table.screenSave;
  Region region(session, area);
  const int regionEnd = area.col + area.width;
  const auto overlap = [&](const Rect& rect, int& top, int& bottom, int& first, int& end) {
    top = std::max<int>(rect.row, area.row);
    bottom = std::min<int>(rect.row + rect.height, area.row + area.height);
    first = std::max<int>(rect.col, area.col);
    end = std::min<int>(rect.col + rect.width, regionEnd);
    return top < bottom && first < end;
  };
  for (std::int16_t level = was.top; level >= was.lowest; --level) {
    const PassWindow& window = was.at(level);
    int top = 0, bottom = 0, first = 0, end = 0;
    if (!window.shown || !overlap(window.covered, top, bottom, first, end)) continue;
    const Rect face = FaceOf(window.row);
    const int faceFirst = std::max<int>(face.col, area.col);
    const int faceEnd = std::min<int>(face.col + face.width, regionEnd);
    for (int row = top; row < bottom; ++row) {
      if (HoldsRow(face, row) && faceFirst < faceEnd) {
        Copy(region.Row(row, faceFirst, faceEnd),
             RowOf(stack.hiddenFaces, window.saveOffset, face, row, faceFirst, faceEnd));
      }
      Copy(RowOf(saves, window.saveOffset, window.covered, row, first, end),
           region.Row(row, first, end));
    }
  }
  for (std::int16_t level = becomes.lowest; level <= becomes.top; ++level) {
    const PassWindow& window = becomes.at(level);
    int top = 0, bottom = 0, first = 0, end = 0;
    if (!window.shown || !overlap(window.covered, top, bottom, first, end)) continue;
    const Rect face = FaceOf(window.row);
    const int faceFirst = std::max<int>(face.col, area.col);
    const int faceEnd = std::min<int>(face.col + face.width, regionEnd);
    for (int row = top; row < bottom; ++row) {
      Copy(region.Row(row, first, end),
           RowOf(saves, window.saveOffset, window.covered, row, first, end));
      if (HoldsRow(face, row) && faceFirst < faceEnd) {
        Copy(RowOf(stack.hiddenFaces, window.saveOffset, face, row, faceFirst, faceEnd),
             region.Row(row, faceFirst, faceEnd));
      }
      const Columns shade = ShadeOn(ShadowStripsOf(window.row), row);
      const int shadeFirst = std::max(shade.first, first);
      const int shadeEnd = std::min(shade.end, end);
      if (shadeFirst < shadeEnd) {
        for (ScreenCell& cell : region.Row(row, shadeFirst, shadeEnd)) cell = Shaded(cell);
      }
    }
  }
  region.Write();
}

}  // namespace popwin
