// The escape sequences that put cells on the terminal, composed by the
// front-end itself from the terminal's description: the curses library
// keeps the terminal's modes and the keyboard, and draws only the size
// message, but sending every changed cell through it cost a present four
// times what composing the bytes does.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "popwin/emu/machine.hpp"
#include "popwin/screen/cp437.hpp"
#include "term/capability.hpp"
#include "term/palette.hpp"

namespace popwin::term {

class CellOutput {
 public:
  // No mode a machine has: a look not learnt yet.
  static constexpr std::uint8_t kNoMode = 0xFF;

  // Reads the capabilities of the description loaded (the curses screen
  // made); capabilities the terminal lacks are left out. The terminal's
  // cursor and style are taken as unknown.
  void Load(ColourDepth depth);

  // Starts the bytes of one present. The cursor and the style stay as the
  // last present left them, unless Forget was called since.
  void Begin();
  // Something else wrote to the terminal (the curses library cleared it, a
  // write was left off): its cursor and style are unknown again.
  void Forget();

  // How an attribute looks in the mode of the present.
  struct Look {
    CellStyle style;
    bool backgroundOnly = false;  // a blank shows only the background
    std::uint8_t mode = kNoMode;  // the mode it was learnt in
  };
  // The look of `attr` in `mode`: for a present that asks several things of
  // one cell, asked once.
  const Look& LookOf(std::uint8_t attr, std::uint8_t mode) {
    const Look& look = looks_[attr];
    if (look.mode != mode) Learn(attr, mode);
    return look;
  }

  // A cell at a 0-based row and column, in the style of `attr` in `mode`.
  void Cell(int row, int col, std::uint8_t code, std::uint8_t attr, std::uint8_t mode) {
    Cell(row, col, code, LookOf(attr, mode));
  }
  // The same with the look of its attribute. Inline: a present of a
  // scrolled window sends hundreds, and a full redraw two thousand.
  void Cell(int row, int col, std::uint8_t code, const Look& look) {
    if (row != row_ || col != col_) MoveTo(row, col);
    const bool blank = IsBlank(look, code);
    if (blank && look.backgroundOnly) {
      if (!ShowsAsBlank(look.style.background)) SwitchForBlank(look.style.background);
    } else if (&look != styleLook_) {
      // Not the look last switched to: another attribute may still look
      // the same.
      if (!styleKnown_ || !SameLook(style_, look.style)) Switch(look.style);
      styleLook_ = &look;
    }
    if (blank) {
      bytes_ += ' ';
    } else if (code > 0x20 && code < 0x7F) {
      // Printable ASCII is its own glyph.
      bytes_ += static_cast<char>(code);
    } else {
      bytes_ += Cp437Utf8(code);
    }
    // After the last column the cursor may wait to wrap: the next cell always
    // places it afresh.
    if (col_ >= 0) ++col_;
  }

  // Whether a cell shows nothing but its background: a blank glyph that is
  // neither underlined nor reversed, whose foreground, boldness and blinking
  // no one can see.
  [[nodiscard]] bool ShowsBackgroundOnly(std::uint8_t code, std::uint8_t attr, std::uint8_t mode) {
    return ShowsBackgroundOnly(code, LookOf(attr, mode));
  }
  [[nodiscard]] static bool ShowsBackgroundOnly(std::uint8_t code, const Look& look) {
    return look.backgroundOnly && IsBlank(look, code);
  }
  // How many of `cells` (a code and an attribute byte each, as video memory
  // holds them) from the first on show nothing but `background`.
  [[nodiscard]] int BlankRun(std::span<const std::uint8_t> cells, int background,
                             std::uint8_t mode);
  // The cell's background as the terminal shows it.
  [[nodiscard]] int BackgroundOf(std::uint8_t attr, std::uint8_t mode) {
    return LookOf(attr, mode).style.background;
  }
  // The least number of blanks of `background` in a row for which Erase
  // sends fewer bytes than the blanks themselves; 0 when the terminal cannot
  // erase them (no way to erase, or it would erase in its own colours).
  [[nodiscard]] int EraseThreshold(bool toEndOfRow, int background) const;
  // `count` blanks of `attr`'s background from a row and column on, erased
  // rather than written; `toEndOfRow` when they reach the row's last column.
  void Erase(int row, int col, int count, bool toEndOfRow, std::uint8_t attr, std::uint8_t mode);
  // Text in the terminal's own colours, reversed or not, from a row and
  // column on.
  void Text(int row, int col, const std::string& text, bool reverse);
  // Puts the cursor there and the style back to normal; then the bytes are
  // complete.
  void End(int row, int col);
  [[nodiscard]] const std::string& Bytes() const { return bytes_; }

 private:
  // A capability string with its parameters put in, kept so that the
  // description's formatter, costly a call, runs once for each value.
  struct Formatted {
    std::array<char, 22> bytes{};
    std::uint8_t size = 0;
    bool known = false;
    bool joinable = false;  // a rendition AppendStyle may join
  };
  struct FormattedColour {
    Formatted sequence;
    int colour = 0;
  };
  // The palette has 16 colours, so a present needs no more of either kind.
  static constexpr std::size_t kKeptColours = 16;
  // Rows and columns whose cursor movements are kept: the emulated screen
  // and the row and columns next to it, where the notice goes.
  static constexpr int kKeptRows = emu::kScreenRows + 1;
  static constexpr int kKeptColumns = emu::kMaxColumns + 2;
  static constexpr int kKeptCounts = 256;

  // Bold and blinking do not show on a blank; the foreground colour neither.
  static bool SameLook(const CellStyle& a, const CellStyle& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.blink == b.blink && a.underline == b.underline && a.reverse == b.reverse;
  }
  // Code 0 is a blank as the space is; a hidden glyph shows as one.
  static bool IsBlank(const Look& look, std::uint8_t code) {
    return look.style.hidden || code == 0x20 || code == 0x00;
  }
  // Whether a blank sent in the style in force shows `background`.
  [[nodiscard]] bool ShowsAsBlank(int background) const {
    return styleKnown_ && style_.background == background && !style_.reverse && !style_.underline;
  }
  void Learn(std::uint8_t attr, std::uint8_t mode);

  void MoveTo(int row, int col);
  void Switch(const CellStyle& style);
  // The style in force changed as little as possible so that a blank shows
  // `background`.
  void SwitchForBlank(int background);
  // A select-graphic-rendition sequence, joined with the one before it
  // where both are plain parameters.
  void AppendStyle(std::string_view sequence) {
    AppendStyle(sequence, JoinableRendition(sequence));
  }
  void AppendStyle(std::string_view sequence, bool joinable);
  static bool JoinableRendition(std::string_view sequence);
  // Formats into `kept` unless it holds the bytes already; false when they
  // cannot be kept.
  bool Fill(Formatted& kept, const std::string& capability, int first, int second);
  void AppendFormatted(const DecimalCapability& quick, Formatted& kept,
                       const std::string& capability, int first, int second);
  void AppendColour(std::array<FormattedColour, kKeptColours>& kept, const std::string& capability,
                    int colour);

  ColourDepth depth_ = ColourDepth::Monochrome;
  std::string cup_, cuf_, ech_, el_, setaf_, setab_;
  // The renditions without parameters, their padding already interpreted.
  std::string sgr0_, bold_, blink_, smul_, rev_;
  DecimalCapability quickCup_, quickCuf_, quickEch_;
  bool backColourErase_ = false;
  std::string bytes_;
  // A capability's bytes on their way into bytes_.
  std::string scratch_;
  int row_ = -1;
  int col_ = -1;
  bool styleKnown_ = false;
  CellStyle style_;
  // The look whose style is style_ as Cell last found or switched it, so
  // that the cells after it in the same attribute compare nothing.
  const Look* styleLook_ = nullptr;
  // Where the select-graphic-rendition sequence last appended ends, so that
  // the next one can join it: one sequence with both parameters.
  std::size_t joinableAt_ = std::string::npos;
  std::array<Look, 256> looks_{};
  std::array<FormattedColour, kKeptColours> foregrounds_{};
  std::array<FormattedColour, kKeptColours> backgrounds_{};
  std::array<Formatted, kKeptRows * kKeptColumns> cursorMoves_{};
  std::array<Formatted, kKeptColumns> columnMoves_{};
  std::array<Formatted, kKeptCounts> erasures_{};
};

}  // namespace popwin::term
