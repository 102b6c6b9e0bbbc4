/*
 * Checks that text turns into numbers and numbers into text the same way through two routes: the
 * build's own functions in pf and the fallback in pf::number_fallback. A table of texts goes
 * through both readers, and fixed values check the fallback's shortest text. Random bit patterns
 * then tie the two directions together, since text written by the fallback must read back to the
 * same bits. Calling the fallback by its namespace tests it even in a build whose own functions
 * use the library.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

using pf::NumberForm;
namespace fb = pf::number_fallback;

// An empty value means the text must be refused. That covers numbers out of range too: 1e400 must
// not become infinity, nor 1e-400 zero.
struct ParseCase {
    const char* text;
    NumberForm form;
    std::optional<double> value;
};

// What both the library's conversions and the fallback must read (or refuse).
const ParseCase kParse[] = {
    {"0", NumberForm::General, 0.0},
    {"-0", NumberForm::General, -0.0},
    {"0.3", NumberForm::General, 0.3},
    {"-12.5", NumberForm::General, -12.5},
    {".5", NumberForm::General, 0.5},
    {"5.", NumberForm::General, 5.0},
    {"1e3", NumberForm::General, 1000.0},
    {"1E-3", NumberForm::General, 0.001},
    {"2.5e+2", NumberForm::General, 250.0},
    {"1.7976931348623157e308", NumberForm::General, 1.7976931348623157e308},
    {"4.9e-324", NumberForm::General, 4.9e-324},
    {"0.1000000000000000055511151231257827", NumberForm::General, 0.1},
    {"1e3", NumberForm::Fixed, std::nullopt},
    {"12.25", NumberForm::Fixed, 12.25},
    {"", NumberForm::General, std::nullopt},
    {"-", NumberForm::General, std::nullopt},
    {".", NumberForm::General, std::nullopt},
    {"+1", NumberForm::General, std::nullopt},
    {" 1", NumberForm::General, std::nullopt},
    {"1 ", NumberForm::General, std::nullopt},
    {"1,5", NumberForm::General, std::nullopt},
    {"1e", NumberForm::General, std::nullopt},
    {"1e+", NumberForm::General, std::nullopt},
    {"0x10", NumberForm::General, std::nullopt},
    {"inf", NumberForm::General, std::nullopt},
    {"-infinity", NumberForm::General, std::nullopt},
    {"nan", NumberForm::General, std::nullopt},
    {"1e400", NumberForm::General, std::nullopt},
    {"-1e400", NumberForm::General, std::nullopt},
    {"1e-400", NumberForm::General, std::nullopt},
    {"1.5.2", NumberForm::General, std::nullopt},
};

// A failed ASSERT leaves only this helper, so the values below are read only when both exist, and
// the caller's loop goes on to its next row.
void ExpectSame(std::optional<double> got, std::optional<double> want, const char* text, const char* who) {
    ASSERT_EQ(got.has_value(), want.has_value()) << who << " reading \"" << text << "\"";
    if (!want) return;
    EXPECT_EQ(*got, *want) << who << " reading \"" << text << "\"";
    // 0.0 == -0.0 is true, so without this check the "-0" row would pass even if the sign were
    // lost.
    EXPECT_EQ(std::signbit(*got), std::signbit(*want)) << who << " reading \"" << text << "\"";
}

TEST(NumberText, ParsesTheWholeTextAsOneFiniteNumberInRange) {
    for (const ParseCase& c : kParse) {
        ExpectSame(pf::ParseDouble(c.text, c.form), c.value, c.text, "build");
        ExpectSame(fb::ParseDouble(c.text, c.form), c.value, c.text, "fallback");
    }
}

TEST(NumberText, FloatsAreReadDirectlyNotThroughDouble) {
    // Halfway between two floats as a double rounds one way, the decimal text the other: read through
    // double first, the float is off by one step.
    const char* text = "1.00000005960464477539062500001";
    // The text is just above 1 + 2^-24, midway between 1 and the next float. A double drops the
    // final 1 and lands on the midpoint, which then rounds to even, giving 1.0f.
    EXPECT_EQ(fb::ParseFloat(text, NumberForm::General), 1.00000011920928955078125f);
    EXPECT_EQ(pf::ParseFloat(text, NumberForm::General), 1.00000011920928955078125f);
    EXPECT_EQ(fb::ParseFloat("3.5e38", NumberForm::General), std::nullopt);  // over FLT_MAX
    // Fits a double but lies below the smallest float, about 1.4e-45, so it is refused rather than
    // read as zero.
    EXPECT_EQ(fb::ParseFloat("1e-50", NumberForm::General), std::nullopt);
    EXPECT_EQ(fb::ParseFloat("0.25", NumberForm::Fixed), 0.25f);
}

TEST(NumberText, ShortestTextMatchesTheLibraryForm) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of plain and exponent form wins, and a tie goes to plain: 0.001 and 1e-03 both
    // take five characters.
    const Case cases[] = {{0.0, "0"},
                          {-0.0, "-0"},
                          {0.3, "0.3"},
                          {100, "100"},
                          {1e20, "1e+20"},
                          {1e15, "1e+15"},
                          {123456, "123456"},
                          {0.001, "0.001"},
                          {1e-7, "1e-07"},
                          {-2.5, "-2.5"},
                          {1.0 / 3, "0.3333333333333333"},
                          {5e-324, "5e-324"},
                          {1.7976931348623157e308, "1.7976931348623157e+308"}};
    for (const Case& c : cases) EXPECT_EQ(fb::ShortestText(c.value), c.text) << c.text;
    // Needs the float's own digits: widened to double, 0.3f would print as 0.30000001192092896.
    EXPECT_EQ(fb::ShortestText(0.3f), "0.3");
    EXPECT_EQ(fb::ShortestText(16777216.0f), "16777216");
    EXPECT_EQ(fb::ShortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(fb::ShortestText(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(fb::ShortestText(std::nan("")), "nan");
}

// Random bit patterns over the whole range, subnormals included: the fallback's text reads back exactly
// with either reader, and is the library's text wherever the library has one.
template <class T, class Bits>
void RoundTrips(unsigned seed, int count) {
    std::mt19937_64 rng(seed);
    int differ = 0;
    for (int i = 0; i < count; ++i) {
        Bits bits = static_cast<Bits>(rng());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs have a text, but the readers refuse it, so they cannot make the
        // round trip.
        if (!std::isfinite(v)) continue;
        const std::string text = fb::ShortestText(v);
        std::optional<T> back;
        if constexpr (sizeof(T) == sizeof(float))
            back = fb::ParseFloat(text, NumberForm::General);
        else
            back = fb::ParseDouble(text, NumberForm::General);
        ASSERT_TRUE(back.has_value()) << text;
        // Comparing bytes also tells -0.0 from 0.0.
        ASSERT_EQ(std::memcmp(&*back, &v, sizeof v), 0) << text;
        // Counted rather than asserted, so one run shows how many texts differ.
        if (pf::NumberTextUsesLibrary() && pf::ShortestText(v) != text) ++differ;
    }
    EXPECT_EQ(differ, 0);
}

TEST(NumberText, FallbackTextReadsBackExactly) {
    // Fixed seeds give the same patterns on each run, so a failure can be repeated.
    RoundTrips<double, uint64_t>(7, 20000);
    RoundTrips<float, uint32_t>(11, 20000);
}

}  // namespace
