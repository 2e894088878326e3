#pragma once

#include <string>
#include <string_view>

/// Texts are laid out in 16-bit units, as the font's code points are below 65536. A byte sequence that is not
/// UTF-8 reads as U+FFFD; characters beyond 65535 become their two surrogates, for which the font has no glyph.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);
/// Unicode control and format characters, which make no glyph.
bool IsControlOrFormat(char16_t c);
