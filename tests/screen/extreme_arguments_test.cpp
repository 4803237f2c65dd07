// Every screen operation with the extreme values of its 16-bit arguments, in
// every mode: none may write outside the screen or a buffer, and none may
// stop except with the refusal it documents. The fixture checks the guard
// bytes around the screen; the sanitizer build checks everything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "popwin/screen/console.hpp"
#include "popwin/screen/rect.hpp"
#include "popwin/screen/text.hpp"
#include "tests/support/fixture.hpp"

namespace popwin {
namespace {

constexpr std::int16_t kExtremes[] = {-32768, -1, 0, 1, 24, 25, 80, 81, 32767};
constexpr std::uint8_t kModes[] = {1, 3, 7};
constexpr std::size_t kBufferCells = 8001;  // as large as the window table's save buffer
constexpr std::uint16_t kSentinel = 0x5AA5;

class ExtremeArgumentsTest : public testing::FreshScreen {
 protected:
  // The save buffer with sentinels after it, to see a write past its end.
  std::vector<ScreenCell> storage = std::vector<ScreenCell>(kBufferCells + 64, kSentinel);
  [[nodiscard]] CellBuffer Buffer() { return CellBuffer(storage).first(kBufferCells); }
  [[nodiscard]] bool SentinelsIntact() const {
    for (std::size_t i = kBufferCells; i < storage.size(); ++i) {
      if (storage[i] != kSentinel) return false;
    }
    return true;
  }
};

TEST_F(ExtremeArgumentsTest, TextStaysOnTheScreen) {
  const std::vector<std::string> texts = {"x", std::string(200, 'y'), std::string(32767, 'z')};
  for (const std::uint8_t mode : kModes) {
    SCOPED_TRACE(::testing::Message() << "mode " << int{mode});
    machine_.SetMode(mode);
    for (const std::string& text : texts) {
      for (const std::int16_t row : kExtremes) {
        for (const std::int16_t col : kExtremes) {
          PutText(row, col, text, -1);
          for (const std::int16_t right : kExtremes) PutCentered(row, col, right, text, 0x7FFF);
        }
      }
    }
    ASSERT_TRUE(machine_.GuardsIntact());
    EXPECT_TRUE(machine_.InterruptsEnabled());
  }
}

// A rectangle's cost is about its rows times its on-screen cells a row: sizes
// that touch the screen many times over run at the corner values of the
// position only, and both sides at 32767 (every cell about 16,000 times) runs
// once, as a fill at 1,1 in mode 3.
struct Size {
  std::int16_t height, width;
  [[nodiscard]] bool Huge() const { return height == 32767 && width == 32767; }
  [[nodiscard]] bool Costly() const {
    return height > 0 && width > 0 && long{height} * std::min<long>(width, 2000) > 20000;
  }
};

TEST_F(ExtremeArgumentsTest, RectanglesStayOnTheScreenAndInTheirBuffer) {
  constexpr std::int16_t kCorners[] = {-32768, 1, 32767};
  for (const std::uint8_t mode : kModes) {
    machine_.SetMode(mode);
    for (const std::int16_t height : kExtremes) {
      for (const std::int16_t width : kExtremes) {
        const Size size{height, width};
        if (size.Huge()) {
          if (mode == emu::kMode80Color) FillRect(1, 1, height, width, 0xB2, 0x1E);
          continue;
        }
        const bool refused = height >= 1 && width >= 1 && long{height} * width > long{kBufferCells};
        const std::span<const std::int16_t> positions =
            size.Costly() ? std::span<const std::int16_t>(kCorners) : kExtremes;
        for (const std::int16_t row : positions) {
          for (const std::int16_t col : positions) {
            SCOPED_TRACE(::testing::Message() << "mode " << int{mode} << " at " << row << "," << col
                                              << " size " << height << "x" << width);
            FillRect(row, col, height, width, -1, 0x7FFF);
            PaintRect(row, col, height, width, -32768);
            try {
              SaveRect(row, col, height, width, Buffer());
              RestoreRect(row, col, height, width, Buffer());
              EXPECT_FALSE(refused);
            } catch (const RunErrorThrown& error) {
              EXPECT_TRUE(refused);
              EXPECT_EQ(error.code, ErrorCode::SubscriptOutOfRange);
            }
          }
        }
        ASSERT_TRUE(machine_.GuardsIntact())
            << "mode " << int{mode} << " size " << height << "x" << width;
        ASSERT_TRUE(SentinelsIntact());
      }
    }
    EXPECT_TRUE(machine_.InterruptsEnabled());
  }
}

TEST_F(ExtremeArgumentsTest, ConsoleStaysOnTheScreen) {
  const std::string longText(300, 'c');
  std::vector<emu::Key> keys(300, emu::Key::Typed('k'));
  keys.push_back(emu::Key::Of(emu::Key::Kind::Enter));
  for (const std::uint8_t mode : kModes) {
    machine_.SetMode(mode);
    for (const std::int16_t row : kExtremes) {
      for (const std::int16_t col : kExtremes) {
        SCOPED_TRACE(::testing::Message() << "mode " << int{mode} << " at " << row << "," << col);
        const bool accepted = row >= 1 && row <= 25 && col >= 1 && col <= (mode == 1 ? 40 : 80);
        try {
          ConsoleLocate(row, col);
          EXPECT_TRUE(accepted);
        } catch (const RunErrorThrown& error) {
          EXPECT_FALSE(accepted);
          EXPECT_EQ(error.code, ErrorCode::IllegalFunctionCall);
        }
        ConsolePrint(longText);
        ConsoleNewLine();
        TypeKeys(keys);
        std::string line;
        EXPECT_EQ(ConsoleReadLine(line), LineEnd::Enter);
      }
    }
    ASSERT_TRUE(machine_.GuardsIntact());
  }
}

TEST_F(ExtremeArgumentsTest, BiosScrollStaysOnTheScreen) {
  constexpr std::uint8_t kBytes[] = {0, 1, 24, 25, 39, 40, 79, 80, 255};
  for (const std::uint8_t mode : kModes) {
    machine_.SetMode(mode);
    for (const std::uint8_t top : kBytes) {
      for (const std::uint8_t left : kBytes) {
        for (const std::uint8_t bottom : kBytes) {
          for (const std::uint8_t right : kBytes) {
            emu::Registers registers{.ax = 0x0601,
                                     .bx = 0xFF00,
                                     .cx = emu::Word(top, left),
                                     .dx = emu::Word(bottom, right)};
            machine_.Int10(registers);
          }
        }
      }
    }
    ASSERT_TRUE(machine_.GuardsIntact()) << "mode " << int{mode};
  }
}

}  // namespace
}  // namespace popwin
