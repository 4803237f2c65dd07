// The 256 glyphs of code page 437 as Unicode, the way a PC shows each byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace popwin {

// The glyph of a character code: 0 shows as a blank, 1 to 31 and 127 as
// their pictures, 255 as a no-break space.
[[nodiscard]] char32_t Cp437Glyph(std::uint8_t code);

// The code of a character that code page 437 has above 127 (é is 130, £
// 156, ░ 176); 0 for any other, the pictures of 1 to 31 and 127 included.
[[nodiscard]] std::uint8_t Cp437CodeOf(char32_t glyph);

// The same glyph encoded as UTF-8 (one to three bytes).
[[nodiscard]] std::string_view Cp437Utf8(std::uint8_t code);

}  // namespace popwin
