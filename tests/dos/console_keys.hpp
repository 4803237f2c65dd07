// The keys typed at the console in the DOS session, as BIOS key words: a
// word, the left arrow, a Backspace and Enter, then Ctrl-Z for the end of
// the input. STUFFKEY.EXE puts them in the BIOS keyboard buffer (which holds
// 15), so the demo reads them from the console as a person's typing.
#pragma once

#include <array>
#include <cstdint>

namespace popwin::testing {

inline constexpr std::uint16_t kCtrlZWord = 0x2C1A;

inline constexpr std::array<std::uint16_t, 10> kConsoleKeyWords = {
    0x2368, 0x1265, 0x266C, 0x4B00, 0x1579, 0x0E08, 0x2D78, 0x1C0D, 0x1C0D, kCtrlZWord};

}  // namespace popwin::testing
