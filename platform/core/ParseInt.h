// Reads text as a decimal 32-bit integer the way the settings and text fields are read: surrounding
// white space and a leading sign are allowed, anything else (a fraction, a letter, an overflow) is not.
#pragma once
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace pf {

inline std::optional<int> ParseInt32(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e && text[b] == '+') ++b;
    if (b == e) return std::nullopt;
    int value = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    if (ec != std::errc() || p != text.data() + e) return std::nullopt;
    return value;
}

}  // namespace pf
