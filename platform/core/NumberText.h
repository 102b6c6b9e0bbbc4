// Floating-point numbers as text and back, the same on every build: locale-free (a point, whatever the
// regional settings), exact both ways (the text of a value reads back as that value), and strict (the
// whole text must be one finite number in range). Where the C++ library has floating-point
// std::to_chars / std::from_chars they do the work; where it has not (the WebAssembly build's libc++),
// the fallback below does, with the same results. Any thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pf {

enum class NumberForm {
    General,  // [-]digits[.digits][(e|E)[+|-]digits], as std::chars_format::general reads
    Fixed,    // no exponent, as std::chars_format::fixed reads
};

// The value of the whole text, or nullopt for anything else: empty text, a '+' or white space, a stray
// character, inf or nan, or a value outside the type's range (too large, or a nonzero that reads as 0).
std::optional<double> ParseDouble(std::string_view text, NumberForm form = NumberForm::General);
std::optional<float> ParseFloat(std::string_view text, NumberForm form = NumberForm::General);

// The shortest text that reads back as the value, written fixed or with an exponent ("1e+20") whichever
// is shorter, as std::to_chars does: 0.3f gives "0.3", 100 gives "100". "inf", "-inf", "nan" otherwise.
std::string ShortestText(double value);
std::string ShortestText(float value);

// True when the functions above run on the C++ library's own conversions.
bool NumberTextUsesLibrary();

// The conversions the functions above fall back on; compiled on every build so that tests compare them
// with the library's.
namespace number_fallback {
std::optional<double> ParseDouble(std::string_view text, NumberForm form);
std::optional<float> ParseFloat(std::string_view text, NumberForm form);
std::string ShortestText(double value);
std::string ShortestText(float value);
}  // namespace number_fallback

}  // namespace pf
