// popwin on a PC: what the DOS programs left in DOSBox's video memory (read
// back by run_dosbox.sh, one session for all cases) against the emulation
// running the same source natively.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo.hpp"
#include "desk/desk.hpp"
#include "popwin/screen/console.hpp"
#include "popwin/term/run.hpp"
#include "popwin/window.hpp"
#include "tests/dos/console_keys.hpp"
#include "tests/dos/pace_window.hpp"
#include "tests/e2e/temp_file.hpp"
#include "tests/support/fixture.hpp"

namespace popwin::testing {
namespace {

constexpr std::size_t kScreenBytes = 4000;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// DOS's names are upper case: run_dosbox.sh names the dump of keys/NAME.txt
// NAME.BIN so.
std::filesystem::path DosFile(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::filesystem::path(POPWIN_DOS_WORK) / "c" / name;
}

// What the headless demo reads for the bytes DOS reads: there a CR ends a
// line as LF does and a CR LF pair ends one, where the headless demo skips
// every CR and ends lines at LF alone.
std::string AsHeadlessInput(const std::string& dosInput) {
  std::string input;
  for (std::size_t k = 0; k < dosInput.size(); ++k) {
    if (dosInput[k] != '\r') {
      input += dosInput[k];
      continue;
    }
    input += '\n';
    if (k + 1 < dosInput.size() && dosInput[k + 1] == '\n') ++k;
  }
  return input;
}

// The cells where two screens differ, a few of them, for the failure message.
std::string Differences(const std::string& dos, const std::string& native) {
  std::ostringstream out;
  int shown = 0;
  for (std::size_t cell = 0; cell < kScreenBytes / 2 && shown < 6; ++cell) {
    if (dos.compare(2 * cell, 2, native, 2 * cell, 2) == 0) continue;
    const auto word = [](const std::string& s, std::size_t c) {
      return static_cast<unsigned>(static_cast<std::uint8_t>(s[2 * c])) |
             static_cast<unsigned>(static_cast<std::uint8_t>(s[2 * c + 1])) << 8;
    };
    out << " row " << cell / 80 + 1 << " col " << cell % 80 + 1 << ": DOS " << std::hex
        << word(dos, cell) << " native " << word(native, cell) << std::dec << ';';
    ++shown;
  }
  return out.str();
}

// The dumps of the two demos' runs: the real-mode POPDEMO.EXE's NAME.BIN and
// the protected-mode POPDEMO.COM's NAMEC.BIN.
constexpr const char* kDemoDumpSuffixes[] = {"", "C"};

// The screen and the BIOS cursor a DOS dump holds against the native ones.
void ExpectDumpIsNative(const std::string& dumpName, const Machine& machine,
                        const ConsolePosition& cursor) {
  SCOPED_TRACE(dumpName);
  const std::string dump = FileBytes(DosFile(dumpName));
  ASSERT_EQ(dump.size(), kScreenBytes + 2) << "no screen from DOS";
  const std::span<const std::uint8_t> screen = machine.Screen();
  const std::string native(screen.begin(), screen.end());
  const std::string dosScreen = dump.substr(0, kScreenBytes);
  EXPECT_TRUE(dosScreen == native) << Differences(dosScreen, native);
  // The BIOS cursor, where the DOS demo showed the console's.
  EXPECT_EQ(static_cast<std::uint8_t>(dump[kScreenBytes]) + 1, cursor.col);
  EXPECT_EQ(static_cast<std::uint8_t>(dump[kScreenBytes + 1]) + 1, cursor.row);
}

class DosDemoTest : public FreshWindows, public ::testing::WithParamInterface<std::string> {};

TEST_P(DosDemoTest, LeavesTheHeadlessDemosScreenAndCursor) {
  const std::string name = GetParam();
  const std::string dosInput = FileBytes(std::filesystem::path(POPWIN_DOS_KEYS) / (name + ".txt"));
  const TempFile input(AsHeadlessInput(dosInput));
  const TempFile output;
  ASSERT_EQ(term::RunHeadless(demo::RunDemo, input.Fd(), output.File()), 0);
  for (const char* suffix : kDemoDumpSuffixes) {
    ExpectDumpIsNative(name + suffix + ".BIN", machine_, ConsoleCursor());
  }
}

// Short lines, an empty line that repeats the last, Backspace, Escape, lines
// ended by CR, LF and CR LF, a line longer than the echo's two rows, and a
// last line without its end.
INSTANTIATE_TEST_SUITE_P(Keys, DosDemoTest,
                         ::testing::Values("crlf", "empty", "backspc", "escape", "cr", "long",
                                           "unended"));

// The same demo at the console, typed from the BIOS keyboard buffer: the
// left arrow reaches the line editing, and Ctrl-Z ends the input as the end
// of a file does.
using DosConsoleTest = FreshWindows;

TEST_F(DosConsoleTest, TypingAtTheConsoleLeavesTheScreenOfTheSameKeys) {
  std::vector<emu::Key> keys;
  for (const std::uint16_t word : kConsoleKeyWords) {
    const std::uint8_t code = emu::KeyCharacter(word);
    if (code == emu::KeyCharacter(kCtrlZWord)) break;
    if (code == 0) {
      keys.push_back(emu::Key::Pressed(word));
    } else if (code == '\r') {
      keys.push_back(emu::Key::Of(emu::Key::Kind::Enter));
    } else if (code == 0x08) {
      keys.push_back(emu::Key::Of(emu::Key::Kind::Backspace));
    } else {
      keys.push_back(emu::Key::Typed(code));
    }
  }
  TypeKeys(keys);
  demo::RunDemo();
  for (const char* suffix : kDemoDumpSuffixes) {
    ExpectDumpIsNative(std::string("CONSOLE") + suffix + ".BIN", machine_, ConsoleCursor());
  }
}

using DosPaceTest = FreshWindows;

// The emulated port unpaced lets each wait go at its second read; on the PC
// the same waits spin until the CGA's retrace comes round.
TEST_F(DosPaceTest, GrowingAWindowWaitsOnTheAdaptersRetrace) {
  const std::uint64_t before = machine_.PortReads();
  OpenWindow(kPaceWindow.row, kPaceWindow.col, kPaceWindow.height, kPaceWindow.width,
             kPaceWindow.attr, kPaceWindow.frameStyle, kPaceWindow.shadowMode, kPaceWindow.explode);
  const std::uint64_t unpacedReads = machine_.PortReads() - before;
  RecordProperty("unpaced_reads", std::to_string(unpacedReads));
  EXPECT_GT(unpacedReads, 1000u);
  // PACEPROB.EXE in real mode, PACEPM.COM in protected mode.
  for (const char* counts : {"PACE", "PACEPM"}) {
    const std::uint64_t dosReads = std::stoull(FileBytes(DosFile(std::string(counts) + ".OUT")));
    RecordProperty(std::string("dos_reads_") + counts, std::to_string(dosReads));
    EXPECT_GE(dosReads, 2 * unpacedReads)
        << counts << ": DOS " << dosReads << ", unpaced " << unpacedReads;
  }
}

// The protected-mode desk typed a file: two windows hidden, one retitled in
// its input box, the last hidden shown again, and the quit confirmed in its
// message box, as the desk does natively for the same keys.
using DosDeskTest = FreshWindows;

TEST_F(DosDeskTest, TypedFromAFileLeavesTheScreenOfTheSameKeys) {
  std::vector<emu::Key> keys;
  for (const char c : FileBytes(POPWIN_DOS_DESK_KEYS)) {
    keys.push_back(c == '\n' ? emu::Key::Of(emu::Key::Kind::Enter)
                             : emu::Key::Typed(static_cast<std::uint8_t>(c)));
  }
  TypeKeys(keys);
  desk::RunDesk();
  const std::string dump = FileBytes(DosFile("DESK.BIN"));
  ASSERT_EQ(dump.size(), kScreenBytes + 2) << "no screen from DOS for the desk";
  const std::span<const std::uint8_t> screen = machine_.Screen();
  const std::string native(screen.begin(), screen.end());
  const std::string dosScreen = dump.substr(0, kScreenBytes);
  EXPECT_TRUE(dosScreen == native) << Differences(dosScreen, native);
}

}  // namespace
}  // namespace popwin::testing
