/*
 * Checks the conversion between a GameConstants record and its JSON text in both directions.
 * Writing is held to the hand-written default text and to the JSON library's own output for harder
 * values. Reading is fed whole, partial, edited and malformed texts, many made by swapping one
 * value in the default text. A successful load replaces the whole record, while a refused one
 * returns false with a message, and for a wrong type leaves the record as it was.
 */
#include "state/GameConstantsJson.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/JsonLimits.h"

#include "tests/state/DefaultRecordText.h"
#include "tests/state/RecordSamples.h"

namespace {

// The default text with one member's value replaced (the member must exist in it).
std::string WithMember(const std::string& name, const std::string& value) {
    std::string text = pftest::kDefaultRecordText;
    // The quotes and colon keep "Coins" from matching "CoinsCurrency". With value 25.0, the line
    // "Coins": 0, becomes "Coins": 25.0, and the rest stays as it was.
    std::string key = "\"" + name + "\": ";
    size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << name;
    size_t from = at + key.size();
    size_t to = text.find_first_of(",\n", from);
    // Arrays in the default text are written "[]", so the value ends at the comma or newline.
    return text.substr(0, from) + value + text.substr(to);
}

TEST(GameConstantsJson, NewRecordIsWrittenIndentedInDeclarationOrder) {
    EXPECT_EQ(GameConstantsToText(GameConstants{}), pftest::kDefaultRecordText);
}

TEST(GameConstantsJson, TextIsTheLibrarysIndentedTextOfTheRecord) {
    std::vector<GameConstants> records{GameConstants{}, pftest::PlayedRecord()};
    // This reference points into the vector, so all edits through it must come before the
    // emplace_back calls below, which may reallocate.
    GameConstants& odd = records.emplace_back(pftest::PlayedRecord());
    // The explicit length of 22 keeps the embedded nul and what follows; without it the string
    // would end after "nul".
    odd.notifyTitle = std::string("tab\t \"q\" \\ \x01 nul\0 end\x7f", 22);
    odd.notifyDesc = "not UTF-8: \xff\xc3 and after";  // written with U+FFFD, as the library does
    odd.Coins = std::numeric_limits<int>::min();
    odd.CoinsCurrency = std::numeric_limits<int>::max();
    odd.rewardsClaimed = {-1, 0, 7};
    // JSON has no infinity or NaN, and the library writes both as null. Comparing texts rather
    // than records also avoids NaN being unequal to itself.
    for (float f : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f,
                    -0.0f, 1e-7f}) {
        records.emplace_back().loadingTime = f;
    }
    for (const GameConstants& r : records)
        EXPECT_EQ(GameConstantsToText(r), pf::JsonText(nlohmann::ordered_json(r), 4));
}

TEST(GameConstantsJson, ListElementsAreObjectsWithMembersInOrder) {
    GameConstants r;
    r.storeBoards = {{250, true}};
    r.dailyCompletedLevels = {Challenge(0, 7, true)};
    r.rewardsClaimed = {2, 0};
    std::string text = GameConstantsToText(r);
    // The line breaks and indentation inside the raw string are part of the match: elements sit at
    // 8 spaces and their members at 12.
    EXPECT_NE(text.find(R"("storeBoards": [
        {
            "price": 250,
            "locked": true
        }
    ],)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("dailyCompletedLevels": [
        {
            "challengeDay": 0,
            "challengeMonth": 7,
            "completed": true
        }
    ],)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("rewardsClaimed": [
        2,
        0
    ],)"),
              std::string::npos)
        << text;
}

TEST(GameConstantsJson, LoadingTimeIsWrittenAsTheFloatAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The float 0.3f widened to double is about 0.3000000119, yet the text must be the short 0.3.
    // Whole values keep ".0", and 16777217 has no float of its own, so the literal is already
    // 16777216 before it is written.
    for (Case c : {Case{0.5f, "0.5"}, Case{0.3f, "0.3"}, Case{2.3f, "2.3"}, Case{0.1f, "0.1"},
                   Case{1e-3f, "0.001"}, Case{3.0f, "3.0"}, Case{16777217.0f, "16777216.0"}}) {
        GameConstants r;
        r.loadingTime = c.value;
        std::string text = GameConstantsToText(r);
        // The trailing comma and newline pin the end of the number, so 0.3 can't match the start
        // of a longer 0.3000000119.
        EXPECT_NE(text.find(std::string("\"loadingTime\": ") + c.text + ",\n"), std::string::npos)
            << c.text << " in\n"
            << text;
        GameConstants back;
        std::string error;
        ASSERT_TRUE(GameConstantsFromText(text, back, error)) << error;
        EXPECT_EQ(back.loadingTime, c.value) << c.text;
    }
}

TEST(GameConstantsJson, PlayedRecordRoundTrips) {
    GameConstants r = pftest::PlayedRecord();
    r.selectedBG = 999;  // an index past the table is loaded as it is; its user guards the range
    r.currentLevel = -5;
    GameConstants back;
    std::string error;
    ASSERT_TRUE(GameConstantsFromText(GameConstantsToText(r), back, error)) << error;
    EXPECT_EQ(back, r);
    EXPECT_EQ(nlohmann::ordered_json(r).get<GameConstants>(), r) << "through get<> as well";
}

TEST(GameConstantsJson, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // As an earlier version would have written it: a few members only, one since removed.
    const char* older = R"({
        "Coins": 40,
        "currentLevelNo": 12,
        "retiredMember": {"deep": [1, 2, 3]},
        "storeScrews": [{"price": 300}, {"locked": true, "glow": 2}],
        "dailyCompletedLevels": [{"challengeDay": 4, "completed": true}]
    })";
    GameConstants expected;
    expected.Coins = 40;
    expected.currentLevelNo = 12;
    // List items get defaults too: the first screw lacks "locked" and gets false, the second lacks
    // "price" and gets 0, and its unknown "glow" is dropped.
    expected.storeScrews = {{300, false}, {0, true}};
    expected.dailyCompletedLevels = {Challenge(4, 0, true)};
    GameConstants back;
    std::string error;
    ASSERT_TRUE(GameConstantsFromText(older, back, error)) << error;
    EXPECT_EQ(back, expected);

    // The same record is loaded again on purpose: the 40 coins from the previous load must go back
    // to the default, not linger.
    ASSERT_TRUE(GameConstantsFromText("{}", back, error)) << error;
    EXPECT_EQ(back, GameConstants{});
}

TEST(GameConstantsJson, IntegralNumbersWrittenWithAFractionAreAccepted) {
    GameConstants back;
    std::string error;
    ASSERT_TRUE(GameConstantsFromText(WithMember("Coins", "25.0"), back, error)) << error;
    EXPECT_EQ(back.Coins, 25);
    ASSERT_TRUE(GameConstantsFromText(WithMember("loadingTime", "2"), back, error)) << error;
    EXPECT_EQ(back.loadingTime, 2.0f);
    // This is the lowest 32-bit int; one less is refused in the next test.
    ASSERT_TRUE(GameConstantsFromText(WithMember("Coins", "-2147483648"), back, error)) << error;
    EXPECT_EQ(back.Coins, INT32_MIN);
}

TEST(GameConstantsJson, WrongTypeIsRefusedNamingTheMember) {
    struct Case {
        const char* member;
        const char* value;
        const char* named;
    };
    // The numbers sit just past a limit: 2147483648 is one above the int maximum, and 1e300 fits a
    // double but not a float. List positions in the expected names count from zero, so the bad
    // "locked" in the second background is storeBgs[1].
    const Case cases[] = {
        {"Coins", "\"5\"", "\"Coins\""},
        {"Coins", "2147483648", "\"Coins\""},
        {"Coins", "-2147483649", "\"Coins\""},
        {"currentLevelNo", "1.5", "\"currentLevelNo\""},
        {"currentLevelNo", "true", "\"currentLevelNo\""},
        {"Sound", "1", "\"Sound\""},
        {"Sound", "null", "\"Sound\""},
        {"loadingTime", "\"0.5\"", "\"loadingTime\""},
        {"loadingTime", "1e300", "\"loadingTime\""},
        {"notifyTitle", "null", "\"notifyTitle\""},
        {"notifyTitle", "[]", "\"notifyTitle\""},
        {"storeScrews", "{}", "\"storeScrews\""},
        {"storeScrews", "[7]", "\"storeScrews[0]\""},
        {"storeBgs", R"([{"price": 1}, {"locked": "no"}])", "\"storeBgs[1].locked\""},
        {"dailyCompletedLevels", R"([{"challengeMonth": "May"}])",
         "\"dailyCompletedLevels[0].challengeMonth\""},
        {"rewardsClaimed", R"([1, "2"])", "\"rewardsClaimed[1]\""},
    };
    for (const Case& c : cases) {
        // Starting from a played record makes a partly applied load show up, which a default
        // record could hide.
        GameConstants out = pftest::PlayedRecord();
        std::string error;
        EXPECT_FALSE(GameConstantsFromText(WithMember(c.member, c.value), out, error)) << c.member << c.value;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(out, pftest::PlayedRecord()) << "a refused text leaves the record alone";
    }
}

TEST(GameConstantsJson, TextThatIsNoRecordIsRefused) {
    // The brackets balance, so this is well-formed JSON and only its depth can get it refused.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // The title alone fills the byte limit, so the braces, name and quotes around it push the text
    // over.
    const std::string large = "{\"notifyTitle\": \"" + std::string(kMaxGameConstantsBytes, 'x') + "\"}";
    struct Case {
        std::string text;
        const char* says;
    };
    for (const Case& c : {Case{"", "not valid JSON"}, Case{"{\"Coins\": 3", "not valid JSON"},
                          Case{"[]", "record: expected an object"}, Case{"42", "record: expected an object"},
                          Case{deep, "nested deeper"}, Case{large, "too large"}}) {
        GameConstants out;
        std::string error;
        EXPECT_FALSE(GameConstantsFromText(c.text, out, error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace

namespace {

TEST(GameConstantsJson, ARecordSavedBeforeTheTipMembersLoadsWithNoneShownAndNoComplaint) {
    // The text an earlier version wrote: the same members without the three appended ones.
    std::string text = pftest::kDefaultRecordText;
    // The cut falls on the comma after the "showRateUsAt" value, so adding a newline and brace
    // closes the object properly. This relies on the three tip members being last in the default
    // text.
    const size_t cut = text.find(",\n    \"hardPartTipShown\"");
    ASSERT_NE(cut, std::string::npos);
    text = text.substr(0, cut) + "\n}";
    GameConstants played = pftest::PlayedRecord();
    // Setting the flags first shows that loading resets absent members to false instead of leaving
    // them untouched.
    played.hardPartTipShown = played.lockTipShown = played.cageTipShown = true;
    std::string error;
    std::vector<std::string> skipped;
    ASSERT_TRUE(GameConstantsFromText(text, played, error, &skipped)) << error;
    // Absent members are not reported as skipped.
    EXPECT_TRUE(skipped.empty());
    EXPECT_FALSE(played.hardPartTipShown || played.lockTipShown || played.cageTipShown);

    // And the newer text round-trips them.
    GameConstants shown;
    // Only one of the three is set, so a mix-up between neighbouring flags would show.
    shown.lockTipShown = true;
    GameConstants back;
    ASSERT_TRUE(GameConstantsFromText(GameConstantsToText(shown), back, error)) << error;
    EXPECT_TRUE(back.lockTipShown);
    EXPECT_FALSE(back.hardPartTipShown);
}

}  // namespace
