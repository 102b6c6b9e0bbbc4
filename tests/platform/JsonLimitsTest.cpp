// Guarded parsing of outside JSON: every bad text is a refusal with a message, never an exception.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/JsonLimits.h"

namespace {

struct Bad {
    const char* what;
    std::string text;
    // Only a part of the expected error; the check searches for it inside the full message.
    const char* message;
};

// 2001 bytes of otherwise valid JSON, spaces and then a number, so nothing but the 1024 limit can
// refuse it.
std::string Oversized() {
    std::string s(2000, ' ');
    s.push_back('1');
    return s;
}

class JsonRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(JsonRefused, WithAMessage) {
    std::string error;
    EXPECT_FALSE(pf::ParseJsonGuarded(GetParam().text, error, {1024, 4}).has_value()) << GetParam().what;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << GetParam().what << ": " << error;
}

// Five nested arrays are one more than the limit of 4. 1e99999 is correct by the grammar but has
// no finite double, so it must be refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRefused,
                         ::testing::Values(Bad{"syntax", "{\"a\": }", "not valid JSON"},
                                           Bad{"number beyond a double", "{\"a\": 1e99999}",
                                               "not valid JSON"},
                                           Bad{"too deep", "[[[[[1]]]]]", "nested deeper than 4"},
                                           Bad{"too large", Oversized(), "too large"},
                                           Bad{"truncated", "{\"a\": [1, 2", "not valid JSON"}));

TEST(JsonGuarded, BracketsInsideStringsDoNotCountAsNesting) {
    std::string error;
    // The real depth is 1, under the limit of 2. The escaped quote must not end the string, or the
    // brackets after it would be taken for structure.
    auto j = pf::ParseJsonGuarded(R"({"a": "[[[[[[[[\"]]]"})", error, {1024, 2});
    ASSERT_TRUE(j.has_value()) << error;
    EXPECT_EQ((*j)["a"], "[[[[[[[[\"]]]");
}

// The library's own writing of one string (ensure_ascii off, strict): what AppendJsonString must match.
std::optional<std::string> LibraryText(const std::string& s) {
    try {
        // With its default strict handling, dump throws type_error on invalid UTF-8; that becomes
        // the empty result.
        return nlohmann::json(s).dump();
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

void ExpectSameAsLibrary(const std::string& s) {
    // Starting from existing text shows that the writer appends. On a refusal the expected text is
    // "prefix" alone, so nothing half-written may be left behind.
    std::string out = "prefix";
    bool ok = pf::AppendJsonString(out, s);
    auto expected = LibraryText(s);
    ASSERT_EQ(ok, expected.has_value()) << ::testing::PrintToString(s);
    EXPECT_EQ(out, "prefix" + expected.value_or("")) << ::testing::PrintToString(s);
}

TEST(JsonString, WrittenAsTheLibraryWritesItAndRefusedWhereItRefuses) {
    std::string controls;
    // Pushed one by one because the first is a zero byte, which would end a string built from a
    // plain literal.
    for (int c = 0; c < 0x20; ++c) controls.push_back(static_cast<char>(c));
    for (const std::string& s :
         {std::string(), std::string("plain / text"), controls, std::string("\"quoted\" \\ back\x7f"),
          std::string("R\xc3\xa4tsel \xe2\x82\xac"),
          std::string("\xef\xbf\xbf \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"),  // U+FFFF, U+1F600, U+10FFFF
          std::string("\xc0\x80"), std::string("\xed\xa0\x80"),           // overlong, surrogate
          std::string("\xf4\x90\x80\x80"), std::string("cut \xe2\x82"),   // past U+10FFFF, cut off
          std::string("\x80"), std::string("\xff")})
        ExpectSameAsLibrary(s);
    // Short strings of the bytes where escaping and UTF-8 checking have their edges.
    const unsigned char edges[] = {0x00, 0x1f, 0x20, '"',  '\\', 'a',  0x7f, 0x80, 0x8f, 0x90, 0x9f,
                                   0xa0, 0xbf, 0xc1, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5};
    // The fixed seed repeats the same strings on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(7);
    // Both bounds are inclusive, hence the minus one; sizeof counts elements here because each is
    // one byte. Up to 6 bytes leaves room for a whole four-byte character and its neighbours.
    std::uniform_int_distribution<size_t> pick(0, sizeof edges - 1), length(1, 6);
    for (int round = 0; round < 20000; ++round) {
        std::string s(length(rng), ' ');
        // The table holds bytes from both sides of a limit: 0xed 0x9f can begin a valid character,
        // while 0xed 0xa0 begins a surrogate.
        for (char& c : s) c = static_cast<char>(edges[pick(rng)]);
        ExpectSameAsLibrary(s);
        // A fatal assertion in the helper leaves only the helper. Without this check the loop
        // would go on and could report thousands of mismatches.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
