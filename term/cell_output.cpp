#include "term/cell_output.hpp"

#include <curses.h>

#include "popwin/screen/cp437.hpp"
#include "term/capability.hpp"

namespace popwin::term {

void CellOutput::Load(ColourDepth depth) {
  depth_ = depth;
  cup_ = CapabilityString("cup");
  sgr0_ = CapabilityString("sgr0");
  bold_ = CapabilityString("bold");
  blink_ = CapabilityString("blink");
  smul_ = CapabilityString("smul");
  rev_ = CapabilityString("rev");
  setaf_ = CapabilityString("setaf");
  setab_ = CapabilityString("setab");
  stylesMode_ = 0xFF;
  bytes_.reserve(16384);
}

void CellOutput::Begin() {
  bytes_.clear();
  row_ = -1;
  col_ = -1;
  styleKnown_ = false;
}

const CellStyle& CellOutput::StyleFor(std::uint8_t attr, std::uint8_t mode) {
  if (mode != stylesMode_) {
    stylesKnown_.fill(false);
    stylesMode_ = mode;
  }
  if (!stylesKnown_[attr]) {
    styles_[attr] = StyleOf(attr, mode, depth_);
    stylesKnown_[attr] = true;
  }
  return styles_[attr];
}

void CellOutput::MoveTo(int row, int col) {
  if (row == row_ && col == col_) return;
  if (!cup_.empty()) AppendCapability(bytes_, cup_.c_str(), row, col);
  row_ = row;
  col_ = col;
}

// Only what differs from the style in force is sent; an attribute turned
// off takes everything back to normal first.
void CellOutput::Switch(const CellStyle& style) {
  if (styleKnown_ && style_.foreground == style.foreground &&
      style_.background == style.background && style_.bold == style.bold &&
      style_.blink == style.blink && style_.underline == style.underline &&
      style_.reverse == style.reverse) {
    return;
  }
  const bool reset = !styleKnown_ || (style_.bold && !style.bold) ||
                     (style_.blink && !style.blink) || (style_.underline && !style.underline) ||
                     (style_.reverse && !style.reverse) ||
                     (style_.foreground != kDefaultColour && style.foreground == kDefaultColour) ||
                     (style_.background != kDefaultColour && style.background == kDefaultColour);
  if (reset) {
    AppendCapability(bytes_, sgr0_.c_str());
    style_ = CellStyle{};
  }
  if (style.bold && !style_.bold) AppendCapability(bytes_, bold_.c_str());
  if (style.blink && !style_.blink) AppendCapability(bytes_, blink_.c_str());
  if (style.underline && !style_.underline) AppendCapability(bytes_, smul_.c_str());
  if (style.reverse && !style_.reverse) AppendCapability(bytes_, rev_.c_str());
  if (style.foreground != kDefaultColour && style.foreground != style_.foreground &&
      !setaf_.empty()) {
    AppendCapability(bytes_, setaf_.c_str(), style.foreground);
  }
  if (style.background != kDefaultColour && style.background != style_.background &&
      !setab_.empty()) {
    AppendCapability(bytes_, setab_.c_str(), style.background);
  }
  style_ = style;
  styleKnown_ = true;
}

void CellOutput::Cell(int row, int col, std::uint8_t code, std::uint8_t attr, std::uint8_t mode) {
  const CellStyle& style = StyleFor(attr, mode);
  MoveTo(row, col);
  Switch(style);
  bytes_ += style.hidden ? std::string_view(" ") : Cp437Utf8(code);
  // After the last column the cursor may wait to wrap: the next cell always
  // places it afresh.
  ++col_;
}

void CellOutput::Text(int row, int col, const std::string& text, bool reverse) {
  MoveTo(row, col);
  CellStyle style;
  style.reverse = reverse;
  Switch(style);
  bytes_ += text;
  row_ = -1;
}

void CellOutput::End(int row, int col) {
  if (styleKnown_) {
    AppendCapability(bytes_, sgr0_.c_str());
    styleKnown_ = false;
  }
  MoveTo(row, col);
}

}  // namespace popwin::term
