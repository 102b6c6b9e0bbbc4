#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define PF_LIBRARY_FLOAT_CHARCONV 1
#else
#define PF_LIBRARY_FLOAT_CHARCONV 0
#endif

namespace pf {

namespace number_fallback {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the syntax the library's from_chars takes for the form (no '+', no space, no hex, no inf or
// nan) and whether any mantissa digit is nonzero.
bool Valid(std::string_view t, NumberForm form, bool& nonzero) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = 0;
    nonzero = false;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++digits) nonzero |= t[i] != '0';
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && IsDigit(t[i]); ++i, ++digits) nonzero |= t[i] != '0';
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E') && form == NumberForm::General) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    return i == t.size();
}

// The text with the C library's decimal point of the current locale in place of '.', so that strtod
// reads it the same under any regional setting.
std::string ForCLibrary(std::string_view t) {
    const char* point = std::localeconv()->decimal_point;
    std::string out;
    out.reserve(t.size() + 4);
    for (char c : t) {
        if (c == '.' && point && *point)
            out += point;
        else
            out += c;
    }
    return out;
}

template <class T>
std::optional<T> Parse(std::string_view text, NumberForm form) {
    bool nonzero = false;
    if (!Valid(text, form, nonzero)) return std::nullopt;
    const std::string c = ForCLibrary(text);
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(c.c_str(), &end);
    else
        v = std::strtod(c.c_str(), &end);
    if (end != c.c_str() + c.size()) return std::nullopt;
    if (!std::isfinite(v)) return std::nullopt;
    // A nonzero that reads as zero underflowed; a subnormal result is in range.
    if (nonzero && v == 0) return std::nullopt;
    if (errno == ERANGE && v != 0 && std::fabs(v) >= std::numeric_limits<T>::min()) return std::nullopt;
    return v;
}

// The digits (no trailing zeros) and decimal exponent of the shortest "%.*e" text that reads back as v.
template <class T>
void ShortestDigits(T v, std::string& digits, int& exponent) {
    constexpr int kMax = std::numeric_limits<T>::max_digits10;
    char buf[64];
    for (int p = 1; p <= kMax; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        // buf: d[<point>ddd]e(+|-)xx, with the locale's point.
        std::string_view s(buf);
        size_t e = s.find('e');
        digits.clear();
        for (size_t i = 0; i < e; ++i)
            if (IsDigit(s[i])) digits += s[i];
        exponent = std::atoi(buf + e + 1);
        std::string back = digits.substr(0, 1);
        if (digits.size() > 1) back += "." + digits.substr(1);
        back += "e" + std::to_string(exponent);
        auto r = Parse<T>(back, NumberForm::General);
        if (p == kMax || (r && *r == v)) break;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class T>
std::string Shortest(T v) {
    if (std::isnan(v)) return "nan";
    std::string sign = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    std::string d;
    int e = 0;
    ShortestDigits(std::fabs(v), d, e);
    const int n = static_cast<int>(d.size());
    std::string sci = d.substr(0, 1);
    if (n > 1) sci += "." + d.substr(1);
    const int ae = e < 0 ? -e : e;
    sci += std::string(e < 0 ? "e-" : "e+") + (ae < 10 ? "0" : "") + std::to_string(ae);
    std::string fixed;
    if (e >= n - 1) {
        // A whole number written fixed shows all its digits, exactly, as the library's form does: the
        // shortest digits only choose between the two forms.
        fixed = d + std::string(static_cast<size_t>(e - n + 1), '0');
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
        if (std::strlen(whole) == fixed.size()) fixed = whole;
    } else if (e >= 0)
        fixed = d.substr(0, static_cast<size_t>(e + 1)) + "." + d.substr(static_cast<size_t>(e + 1));
    else
        fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text, NumberForm form) {
    return Parse<double>(text, form);
}
std::optional<float> ParseFloat(std::string_view text, NumberForm form) {
    return Parse<float>(text, form);
}
std::string ShortestText(double value) {
    return Shortest(value);
}
std::string ShortestText(float value) {
    return Shortest(value);
}

}  // namespace number_fallback

#if PF_LIBRARY_FLOAT_CHARCONV

namespace {

template <class T>
std::optional<T> LibraryParse(std::string_view text, NumberForm form) {
    T v{};
    auto fmt = form == NumberForm::Fixed ? std::chars_format::fixed : std::chars_format::general;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, fmt);
    // from_chars reads "inf" and "nan" too; they are no numbers here.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

template <class T>
std::string LibraryShortest(T v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text, NumberForm form) {
    return LibraryParse<double>(text, form);
}
std::optional<float> ParseFloat(std::string_view text, NumberForm form) {
    return LibraryParse<float>(text, form);
}
std::string ShortestText(double value) {
    return LibraryShortest(value);
}
std::string ShortestText(float value) {
    return LibraryShortest(value);
}
bool NumberTextUsesLibrary() {
    return true;
}

#else

std::optional<double> ParseDouble(std::string_view text, NumberForm form) {
    return number_fallback::ParseDouble(text, form);
}
std::optional<float> ParseFloat(std::string_view text, NumberForm form) {
    return number_fallback::ParseFloat(text, form);
}
std::string ShortestText(double value) {
    return number_fallback::ShortestText(value);
}
std::string ShortestText(float value) {
    return number_fallback::ShortestText(value);
}
bool NumberTextUsesLibrary() {
    return false;
}

#endif

}  // namespace pf
