#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

/// A value put into a translated text: a whole number, a decimal, a text, or something that formats itself for
/// the formatting after the colon ("{0:F1}" hands it "F1"), answering nothing when it cannot.
using FormatCustom = std::function<std::optional<std::string>(std::string_view formatting)>;
using FormatArg = std::variant<int64_t, double, std::string, FormatCustom>;

/// Fills the numbered placeholders of a translated text: "{0}", "{1,5}" (padded to 5, or -5 for left-aligned),
/// "{0:D3}" (digits), "{0:N0}" (thousands separated by commas), "{0:F1}" (fixed decimals), "{0:X}" (hexadecimal);
/// "{{" and "}}" stand for braces. Numbers are written the same in every language, with a point for decimals. A
/// placeholder past the arguments, an unknown formatting or a stray brace gives nothing, and the caller shows the text
/// as it is.
std::optional<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args);
