/*
 * Walks the template once, copying plain characters and replacing each placeholder with its
 * formatted and padded argument. FormatComposite splits a placeholder into index, width and
 * formatting, FormatOne picks the conversion by the type the argument holds, and Align pads the
 * result. Failure travels up as an empty optional, so one bad placeholder drops the whole result
 * and not just its own part.
 */
#include "ui/text/composite_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

constexpr int kMaxPrecision = 20;
constexpr int kMaxAlignment = 200;

// Takes an optional minus and then a number that must fill the rest of the text, so "5x", a lone
// "-" and an empty text give nothing, as does a number too large for int. The limit applies to the
// magnitude: with 200, both 200 and -200 pass.
std::optional<int> ParseSmallInt(std::string_view text, int limit) {
    int sign = 1;
    if (!text.empty() && text.front() == '-') {
        sign = -1;
        text.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > limit) return std::nullopt;
    return sign * value;
}

// Puts a comma wherever the integer digits still to come are a multiple of three. In "-1234567.89"
// intEnd is 8, so commas go before positions 2 and 5, giving "-1,234,567.89".
std::string GroupThousands(std::string_view digits) {
    size_t start = !digits.empty() && digits.front() == '-' ? 1 : 0;
    size_t intEnd = std::min(digits.find('.'), digits.size());
    std::string out(digits.substr(0, start));
    for (size_t i = start; i < digits.size(); ++i) {
        if (i > start && i < intEnd && (intEnd - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::optional<std::string> FormatNumber(double value, bool integral, std::string_view formatting) {
    if (formatting.empty()) {
        if (integral) return fmt::format("{}", static_cast<int64_t>(value));
        return fmt::format("{}", value);
    }
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(formatting.front())));
    std::optional<int> precision =
        formatting.size() > 1 ? ParseSmallInt(formatting.substr(1), kMaxPrecision) : std::nullopt;
    // A missing precision takes the default of its kind, but an unreadable or negative one fails:
    // "F" gives two decimals, "Fx" gives nothing.
    if (formatting.size() > 1 && (!precision || *precision < 0)) return std::nullopt;
    switch (kind) {
        case 'D': {
            if (!integral) return std::nullopt;
            auto v = static_cast<int64_t>(value);
            // The sign stays out of the zero fill, which would count it as part of the width: -5
            // with "D3" becomes "-005", not "-05".
            std::string digits = fmt::format("{:0{}}", v < 0 ? -v : v, precision.value_or(1));
            if (v < 0) digits.insert(digits.begin(), '-');
            return digits;
        }
        case 'X':
            if (!integral) return std::nullopt;
            return fmt::format("{:0{}X}", static_cast<int64_t>(value), precision.value_or(1));
        case 'F': return fmt::format("{:.{}f}", value, precision.value_or(2));
        case 'N': return GroupThousands(fmt::format("{:.{}f}", value, precision.value_or(2)));
        default: return std::nullopt;
    }
}

std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view formatting) {
    if (const auto* i = std::get_if<int64_t>(&arg)) return FormatNumber(static_cast<double>(*i), true, formatting);
    if (const auto* d = std::get_if<double>(&arg)) return FormatNumber(*d, false, formatting);
    if (const auto* s = std::get_if<std::string>(&arg)) return *s;
    const auto& custom = std::get<FormatCustom>(arg);
    // Calling an empty std::function would throw, so it counts as a failed format instead.
    return custom ? custom(formatting) : std::nullopt;
}

/// Pads to `width` characters, counted as code points: negative pads on the right.
std::string Align(std::string text, int width) {
    size_t length = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++length;
    size_t wanted = static_cast<size_t>(std::abs(width));
    if (length >= wanted) return text;
    if (width < 0)
        text.append(wanted - length, ' ');
    else
        text.insert(text.begin(), wanted - length, ' ');
    return text;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        // For "{0,6:F1}" this is "0,6:F1", with head "0,6" and formatting "F1". Cutting at the
        // colon first keeps a comma inside the formatting from being read as a width.
        std::string_view inside = format.substr(i + 1, close - i - 1);
        size_t colon = inside.find(':');
        std::string_view formatting = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        std::string_view head = inside.substr(0, colon);
        size_t comma = head.find(',');
        std::optional<int> index = ParseSmallInt(head.substr(0, comma), static_cast<int>(args.size()));
        // ParseSmallInt lets a value equal to its limit through, so an index equal to the argument
        // count is turned away here.
        if (!index || *index < 0 || *index >= static_cast<int>(args.size())) return std::nullopt;
        int width = 0;
        if (comma != std::string_view::npos) {
            std::optional<int> w = ParseSmallInt(head.substr(comma + 1), kMaxAlignment);
            if (!w) return std::nullopt;
            width = *w;
        }
        std::optional<std::string> value = FormatOne(args[static_cast<size_t>(*index)], formatting);
        if (!value) return std::nullopt;
        out += Align(std::move(*value), width);
        i = close;
    }
    return out;
}
