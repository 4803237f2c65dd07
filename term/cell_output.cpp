#include "term/cell_output.hpp"

#include <curses.h>

#include <cstring>

#include "term/capability.hpp"

namespace popwin::term {

namespace {

std::string Expanded(const char* name) {
  std::string bytes;
  AppendCapability(bytes, CapabilityString(name).c_str());
  return bytes;
}

}  // namespace

// ESC [ parameters m, nothing else: two in a row say what one with the
// parameters of both says, so they can be sent as one.
bool CellOutput::JoinableRendition(std::string_view sequence) {
  if (sequence.size() < 4 || sequence[0] != '\x1b' || sequence[1] != '[' ||
      sequence.back() != 'm') {
    return false;
  }
  for (const char c : sequence.substr(2, sequence.size() - 3)) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

void CellOutput::Load(ColourDepth depth) {
  depth_ = depth;
  cup_ = CapabilityString("cup");
  cuf_ = CapabilityString("cuf");
  ech_ = CapabilityString("ech");
  el_ = CapabilityString("el");
  sgr0_ = Expanded("sgr0");
  bold_ = Expanded("bold");
  blink_ = Expanded("blink");
  smul_ = Expanded("smul");
  rev_ = Expanded("rev");
  setaf_ = CapabilityString("setaf");
  setab_ = CapabilityString("setab");
  // Without back-colour erase a terminal erases in its own colours, which
  // would show where a coloured blank was meant.
  backColourErase_ = tigetflag("bce") > 0;
  quickCup_.Compile(cup_);
  quickCuf_.Compile(cuf_);
  quickEch_.Compile(ech_);
  looks_.fill(Look{});
  foregrounds_.fill(FormattedColour{});
  backgrounds_.fill(FormattedColour{});
  cursorMoves_.fill(Formatted{});
  columnMoves_.fill(Formatted{});
  erasures_.fill(Formatted{});
  bytes_.reserve(16384);
  scratch_.reserve(256);
  Forget();
}

void CellOutput::Begin() {
  bytes_.clear();
  joinableAt_ = std::string::npos;
}

void CellOutput::Forget() {
  row_ = -1;
  col_ = -1;
  styleKnown_ = false;
  styleLook_ = nullptr;
}

void CellOutput::Learn(std::uint8_t attr, std::uint8_t mode) {
  Look& look = looks_[attr];
  look.style = StyleOf(attr, mode, depth_);
  look.backgroundOnly = !look.style.underline && !look.style.reverse;
  look.mode = mode;
  // The look in force may be this one, learnt before in another mode.
  styleLook_ = nullptr;
}

bool CellOutput::Fill(Formatted& kept, const std::string& capability, int first, int second) {
  if (kept.known) return true;
  scratch_.clear();
  AppendCapability(scratch_, capability.c_str(), first, second);
  // Longer than any movement or colour of the terminals known: formatted
  // afresh each time.
  if (scratch_.size() > kept.bytes.size()) return false;
  std::memcpy(kept.bytes.data(), scratch_.data(), scratch_.size());
  kept.size = static_cast<std::uint8_t>(scratch_.size());
  kept.known = true;
  kept.joinable = JoinableRendition(scratch_);
  return true;
}

void CellOutput::AppendFormatted(const DecimalCapability& quick, Formatted& kept,
                                 const std::string& capability, int first, int second) {
  if (quick.Compiled()) {
    quick.Append(bytes_, first, second);
  } else if (Fill(kept, capability, first, second)) {
    bytes_.append(kept.bytes.data(), kept.size);
  } else {
    AppendCapability(bytes_, capability.c_str(), first, second);
  }
}

void CellOutput::AppendStyle(std::string_view sequence, bool joinable) {
  if (joinable && joinableAt_ == bytes_.size()) {
    bytes_.back() = ';';
    bytes_.append(sequence.substr(2));
  } else {
    bytes_.append(sequence);
  }
  joinableAt_ = joinable ? bytes_.size() : std::string::npos;
}

void CellOutput::AppendColour(std::array<FormattedColour, kKeptColours>& kept,
                              const std::string& capability, int colour) {
  for (FormattedColour& entry : kept) {
    if (entry.sequence.known && entry.colour != colour) continue;
    if (!Fill(entry.sequence, capability, colour, 0)) break;
    entry.colour = colour;
    AppendStyle(std::string_view(entry.sequence.bytes.data(), entry.sequence.size),
                entry.sequence.joinable);
    return;
  }
  scratch_.clear();
  AppendCapability(scratch_, capability.c_str(), colour);
  AppendStyle(scratch_);
}

void CellOutput::MoveTo(int row, int col) {
  if (row == row_ && col == col_) return;
  const bool kept = row >= 0 && row < kKeptRows && col >= 0 && col < kKeptColumns;
  if (row == row_ && col > col_ && col_ >= 0 && !cuf_.empty() && kept) {
    // Along the row, a move by the distance is shorter. By the distance, not
    // to the column: descriptions disagree with their terminals on whether
    // a column counts from 0 or 1, but never on how far a step goes.
    AppendFormatted(quickCuf_, columnMoves_[static_cast<std::size_t>(col - col_)], cuf_, col - col_,
                    0);
  } else if (cup_.empty()) {
    // Nowhere to be put: where the glyphs land is not known.
    row_ = -1;
    col_ = -1;
    return;
  } else if (kept) {
    AppendFormatted(quickCup_, cursorMoves_[static_cast<std::size_t>(row * kKeptColumns + col)],
                    cup_, row, col);
  } else {
    AppendCapability(bytes_, cup_.c_str(), row, col);
  }
  row_ = row;
  col_ = col;
}

// Only what differs from the style in force is sent; an attribute turned
// off takes everything back to normal first.
void CellOutput::Switch(const CellStyle& style) {
  if (styleKnown_ && SameLook(style_, style)) return;
  const bool reset = !styleKnown_ || (style_.bold && !style.bold) ||
                     (style_.blink && !style.blink) || (style_.underline && !style.underline) ||
                     (style_.reverse && !style.reverse) ||
                     (style_.foreground != kDefaultColour && style.foreground == kDefaultColour) ||
                     (style_.background != kDefaultColour && style.background == kDefaultColour);
  if (reset) {
    AppendStyle(sgr0_);
    style_ = CellStyle{};
  }
  if (style.bold && !style_.bold) AppendStyle(bold_);
  if (style.blink && !style_.blink) AppendStyle(blink_);
  if (style.underline && !style_.underline) AppendStyle(smul_);
  if (style.reverse && !style_.reverse) AppendStyle(rev_);
  if (style.foreground != kDefaultColour && style.foreground != style_.foreground &&
      !setaf_.empty()) {
    AppendColour(foregrounds_, setaf_, style.foreground);
  }
  if (style.background != kDefaultColour && style.background != style_.background &&
      !setab_.empty()) {
    AppendColour(backgrounds_, setab_, style.background);
  }
  style_ = style;
  styleKnown_ = true;
  styleLook_ = nullptr;
}

void CellOutput::SwitchForBlank(int background) {
  // The foreground, boldness and blinking in force stay when only the
  // background has to change; a reset is needed only to take away what
  // would show (reversing, underlining, a colour back to the default).
  if (styleKnown_ && !style_.reverse && !style_.underline &&
      !(style_.background != kDefaultColour && background == kDefaultColour)) {
    CellStyle kept = style_;
    kept.background = background;
    Switch(kept);
    return;
  }
  CellStyle plain;
  plain.background = background;
  Switch(plain);
}

int CellOutput::EraseThreshold(bool toEndOfRow, int background) const {
  if (!backColourErase_ && background != kDefaultColour) return 0;
  if (toEndOfRow && !el_.empty()) return static_cast<int>(el_.size()) + 1;
  if (ech_.empty() || cuf_.empty()) return 0;
  // The erasure, then the column of the next cell after it.
  return 2 * static_cast<int>(ech_.size()) + 1;
}

void CellOutput::Erase(int row, int col, int count, bool toEndOfRow, std::uint8_t attr,
                       std::uint8_t mode) {
  MoveTo(row, col);
  const int background = BackgroundOf(attr, mode);
  if (!ShowsAsBlank(background)) SwitchForBlank(background);
  if (toEndOfRow && !el_.empty()) {
    AppendCapability(bytes_, el_.c_str());
  } else if (count < kKeptCounts) {
    AppendFormatted(quickEch_, erasures_[static_cast<std::size_t>(count)], ech_, count, 0);
  } else {
    AppendCapability(bytes_, ech_.c_str(), count);
  }
  // The cursor stays at the first cell erased.
}

void CellOutput::Text(int row, int col, const std::string& text, bool reverse) {
  MoveTo(row, col);
  CellStyle style;
  style.reverse = reverse;
  Switch(style);
  bytes_ += text;
  row_ = -1;
}

int CellOutput::BlankRun(std::span<const std::uint8_t> cells, int background, std::uint8_t mode) {
  // The look is asked again only where the attribute changes.
  int lastAttr = -1;
  bool shows = false;
  bool hidden = false;
  int run = 0;
  std::uint16_t lastCell = 0;
  for (std::size_t at = 0; at + 1 < cells.size(); at += 2, ++run) {
    // Most runs are one cell over and over: the two bytes are compared as
    // one.
    std::uint16_t cell = 0;
    std::memcpy(&cell, cells.data() + at, sizeof cell);
    if (run > 0 && cell == lastCell) continue;
    lastCell = cell;
    const std::uint8_t code = cells[at];
    const std::uint8_t attr = cells[at + 1];
    if (attr != lastAttr) {
      const Look& look = LookOf(attr, mode);
      lastAttr = attr;
      shows = look.backgroundOnly && look.style.background == background;
      hidden = look.style.hidden;
    }
    if (!shows || !(hidden || code == 0x20 || code == 0x00)) break;
  }
  return run;
}

void CellOutput::End(int row, int col) {
  if (styleKnown_ && !SameLook(style_, CellStyle{})) {
    AppendStyle(sgr0_);
    style_ = CellStyle{};
    styleLook_ = nullptr;
  }
  MoveTo(row, col);
}

}  // namespace popwin::term
