// The rating prompt's store review through the review stand-in and its sheet: a rating of 4 or 5 asks
// for a ticket and runs the flow, 3 does not; a request that fails or answers late is waited for while
// the game goes on, and a failure ends quietly with the prompt closing after its second.
#include "platform/services/StandInReviewService.h"
#include "platform/services/StandInReviewSheet.h"
#include "tests/levels/FlowFixture.h"

namespace {

class ReviewFlow : public FlowFixture {
  protected:
    // Level 2 with the rating prompt open, the review sheet drawn as the app draws it.
    void AtTheRatingPrompt(const nlohmann::json& standIn = nlohmann::json::object()) {
        Reboot();
        Levels(3);
        review().Configure(standIn);
        pf::InstallReviewSheet(*engine, review(), {"Plankfall", "screw/1"});
        record().CashAfterLevel = 0;
        record().currentLevelNo = 2;
        GameConstants::next = true;
        GameConstants::canShowAppOpenAd = true;
        Start();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Shown(ui().rateUsPanel));
    }
    pf::StandInReviewService& review() {
        // The reference cast throws if another review service is installed, so a wrong setup
        // cannot pass unnoticed.
        return dynamic_cast<pf::StandInReviewService&>(*engine->services().review);
    }
    // Each comparison adds 0 or 1, so this counts the review calls with the given name.
    int SdkCalls(const std::string& call) const {
        int n = 0;
        for (auto& l : Events("sdk_call")) n += l["sdk"] == "review" && l["call"] == call;
        return n;
    }
    bool SheetShown() { return engine->Find("ReviewSheet") != nullptr; }
};

TEST_F(ReviewFlow, FourOrFiveStarsRunTheStoreReviewThreeDoesNot) {
    for (int rating : {3, 4, 5}) {
        SCOPED_TRACE(rating);
        AtTheRatingPrompt();
        Click("Rate" + std::to_string(rating) + "Button");
        EXPECT_EQ(DesignTexts().back(), "App_Store_Rating: Rating: " + std::to_string(rating));
        bool asks = rating > 3;
        EXPECT_EQ(SdkCalls("RequestReviewFlow"), asks ? 1 : 0);
        EXPECT_EQ(SdkCalls("LaunchReviewFlow"), asks ? 1 : 0);
        // The setup put this to true, so false shows that the review flow switched it off.
        EXPECT_EQ(GameConstants::canShowAppOpenAd, !asks);
        Frames(1);
        EXPECT_EQ(SheetShown(), asks);
        Seconds(1);
        EXPECT_FALSE(Shown(ui().rateUsPanel)) << "the prompt closes after its second either way";
        EXPECT_FALSE(record().showRateUs);
        if (!asks) continue;

        EXPECT_FALSE(Click("ReviewSubmitButton")) << "no star chosen yet";
        Click("ReviewStar4");
        EXPECT_TRUE(Click("ReviewSubmitButton"));
        Frames(1);
        EXPECT_FALSE(SheetShown());
        ASSERT_EQ(Events("review_flow").size(), 1u);
        // The star count is read from the newest line, so the event carrying it must be the last
        // one logged.
        auto log = engine->services().eventLog.memoryLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(nlohmann::json::parse(log.back())["stars"], 4);
    }
}

TEST_F(ReviewFlow, AFailedRequestEndsQuietlyAndALateOneIsWaitedForWithoutHoldingTheGame) {
    AtTheRatingPrompt({{"request", "fails"}, {"error", "Play Store not found"}});
    // Taken before the click, so that an extra report about the failure would show as a second new
    // entry.
    size_t designBefore = DesignTexts().size();
    Click("Rate5Button");
    Seconds(1.1);
    EXPECT_EQ(SdkCalls("RequestReviewFlow"), 1);
    EXPECT_EQ(SdkCalls("LaunchReviewFlow"), 0) << "no flow without a ticket";
    EXPECT_FALSE(SheetShown());
    EXPECT_FALSE(Shown(ui().rateUsPanel));
    EXPECT_EQ(DesignTexts().size(), designBefore + 1) << "the rating alone was reported";
    ASSERT_EQ(Events("review_request").size(), 1u);
    EXPECT_EQ(Events("review_request")[0]["error"], "Play Store not found");

    // The answer is due at 2.5 s, between the two checks: at 2 s there is no flow yet, at 2 + 0.6
    // = 2.6 s there is. The prompt has closed by then, so the flow must not depend on it being
    // open.
    AtTheRatingPrompt({{"requestSeconds", 2.5}});
    Click("Rate4Button");
    double before = Now();
    Seconds(2);
    EXPECT_EQ(SdkCalls("LaunchReviewFlow"), 0) << "the ticket has not come yet";
    EXPECT_GT(Now(), before + 1.9) << "the game ran on meanwhile";
    EXPECT_FALSE(Shown(ui().rateUsPanel));
    Seconds(0.6);
    EXPECT_EQ(SdkCalls("LaunchReviewFlow"), 1);
    EXPECT_TRUE(SheetShown());
    Click("ReviewNotNowButton");
    Frames(1);
    EXPECT_FALSE(SheetShown());
    EXPECT_EQ(Events("review_flow").size(), 1u) << "the flow completes whatever the player chose";
}

}  // namespace
