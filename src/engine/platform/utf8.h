/*
 * Converts between UTF-8 bytes and 32-bit code points, whole strings on the way in and one code
 * point at a time on the way out. Neither direction reports an error: what cannot be converted
 * becomes U+FFFD.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF-8; a broken sequence reads as the replacement character.
inline std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // A multi-byte sequence needs its last byte, at i + extra, inside the string; a single
        // byte always fits, so its limit is one higher.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E2 82 AC starts as 2, then grows to 0x82 and
        // 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (d & 0x3f);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // A broken sequence skips only its first byte, so E2 41 42 still yields A and B after the
        // replacement.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

/// Appends one code point as UTF-8; one beyond Unicode's range appends the replacement character.
inline void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates have no UTF-8 form, so they are replaced too.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
