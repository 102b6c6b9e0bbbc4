// Guarded parsing of outside JSON: every bad text is a refusal with a message, never an exception.
#include <gtest/gtest.h>

#include "platform/core/JsonLimits.h"

namespace {

struct Bad {
    const char* what;
    std::string text;
    const char* message;
};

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

INSTANTIATE_TEST_SUITE_P(Cases, JsonRefused,
                         ::testing::Values(Bad{"syntax", "{\"a\": }", "not valid JSON"},
                                           Bad{"number beyond a double", "{\"a\": 1e99999}",
                                               "not valid JSON"},
                                           Bad{"too deep", "[[[[[1]]]]]", "nested deeper than 4"},
                                           Bad{"too large", Oversized(), "too large"},
                                           Bad{"truncated", "{\"a\": [1, 2", "not valid JSON"}));

TEST(JsonGuarded, BracketsInsideStringsDoNotCountAsNesting) {
    std::string error;
    auto j = pf::ParseJsonGuarded(R"({"a": "[[[[[[[[\"]]]"})", error, {1024, 2});
    ASSERT_TRUE(j.has_value()) << error;
    EXPECT_EQ((*j)["a"], "[[[[[[[[\"]]]");
}

}  // namespace
