// The outside-service stand-ins: the remote configuration server and the consent service answer from
// threads of their own (the main thread where there are none) at the frame their latency reaches; the consent
// form is drawn over everything, answered by its controls, and its outcome lands in the default preferences
// and lasts.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Background.h"
#include "platform/device/Browser.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Engine.h"
#include "platform/services/StandInConsent.h"
#include "platform/services/StandInRemoteConfig.h"
#include "platform/services/StandInReplies.h"
#include "platform/ui/UiElements.h"
#include "tests/platform/storage/LogCapture.h"

namespace {

// A fresh engine for each test, with the log captured. Answers arrive while frames run, so tests
// book a request, step enough frames and then look.
struct StandIns : ::testing::Test {
    pf::Engine engine;
    pftest::LogCapture logs;
    // Taken on the thread that runs the frames, to tell it apart from the threads the answers come
    // on.
    std::thread::id main = std::this_thread::get_id();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    pf::StandInRemoteConfig& remote() {
        // The cast is to a reference, so a different service behind the interface throws
        // std::bad_cast at once instead of giving a null pointer.
        return dynamic_cast<pf::StandInRemoteConfig&>(*engine.services().remoteConfig);
    }
    pf::StandInConsent& consent() { return dynamic_cast<pf::StandInConsent&>(*engine.services().consent); }
};

// The two readings are independent: "1" and "0" are both a number and a truth value, "60" is only
// a number, and the empty text is false but no number. One past INT64_MAX gives no number and is
// not clamped, and spaces around the digits are refused.
TEST(ConfigValue, ReadsIntegersAndTruthValuesWithoutLocaleOrSlack) {
    struct Case {
        const char* text;
        std::optional<int64_t> number;
        std::optional<bool> truth;
    } cases[] = {
        {"60", 60, std::nullopt},
        {"-3", -3, std::nullopt},
        {"+7", 7, std::nullopt},
        {"1", 1, true},
        {"0", 0, false},
        {"9223372036854775807", INT64_MAX, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {" 60", std::nullopt, std::nullopt},
        {"60 ", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"", std::nullopt, false},
        {"TRUE", std::nullopt, true},
        {"On", std::nullopt, true},
        {"y", std::nullopt, true},
        {"off", std::nullopt, false},
        {"N", std::nullopt, false},
        {"maybe", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        pf::ConfigValue v(c.text);
        EXPECT_EQ(v.LongValue(), c.number) << '"' << c.text << '"';
        EXPECT_EQ(v.BooleanValue(), c.truth) << '"' << c.text << '"';
    }
}

// A frame with nothing booked skips the lock; answers booked from any thread after the list ran empty,
// or after a drop, or by an answer as it is given, still come at the next delivery.
TEST(StandInRepliesTest, AnswersBookedAfterTheListRanEmptyStillCome) {
    pf::StandInReplies replies;
    int got = 0;
    EXPECT_EQ(replies.Deliver(), 0u);
    // Joined first, so the booking is complete before the delivery that has to notice it.
    std::thread([&] { replies.After(0, [&] { ++got; }); }).join();
    EXPECT_EQ(replies.Deliver(), 1u);
    EXPECT_EQ(replies.Deliver(), 0u);
    // The inner answer is booked while the outer one is being given, so this delivery counts 1 and
    // leaves 1 pending even though the delay is zero. The next one adds 10, making 11.
    replies.After(0, [&] { replies.After(0, [&] { got += 10; }); });
    EXPECT_EQ(replies.Deliver(), 1u);
    EXPECT_EQ(replies.pending(), 1u);
    EXPECT_EQ(replies.Deliver(), 1u);
    EXPECT_EQ(got, 11);
    replies.After(0, [&] { got += 100; });
    // The dropped answer would have added 100; the final 1011 is 1 + 10 + 1000 and shows that it
    // never ran and that booking still works afterwards.
    replies.Drop();
    EXPECT_EQ(replies.Deliver(), 0u);
    replies.After(0, [&] { got += 1000; });
    EXPECT_EQ(replies.Deliver(), 1u);
    EXPECT_EQ(got, 1011);
}

TEST_F(StandIns, RemoteConfigurationAnswersOnOtherThreadsAfterItsLatencies) {
    remote().Configure({{"checkSeconds", 0.5},
                        {"fetchSeconds", 1.0},
                        {"values", {{"Idle_Wait_Time", "45"}, {"Show_Max_Ads", false}}}});
    std::thread::id checkedOn, fetchedOn;
    double checkedAt = -1, fetchedAt = -1;
    remote().CheckAndFixDependenciesAsync([&](pf::DependencyStatus s) {
        EXPECT_EQ(s, pf::DependencyStatus::Available);
        checkedOn = std::this_thread::get_id();
        checkedAt = engine.clock().realTime();
        remote().FetchAsync(std::chrono::seconds{0}, [&] {
            fetchedOn = std::this_thread::get_id();
            fetchedAt = engine.clock().realTime();
        });
    });
    Frames(29);
    EXPECT_LT(checkedAt, 0);
    Frames(2);
    EXPECT_NEAR(checkedAt, 0.5, 1.0 / 60 + 1e-9);
    EXPECT_EQ(checkedOn != main, pf::Background().threaded())
        << "a thread of its own where there are threads";
    EXPECT_EQ(remote().LastFetchStatus(), pf::FetchStatus::Pending);
    Frames(62);
    EXPECT_NEAR(fetchedAt, 1.5, 2.0 / 60 + 1e-9);
    EXPECT_EQ(fetchedOn != main, pf::Background().threaded())
        << "a thread of its own where there are threads";
    EXPECT_EQ(remote().LastFetchStatus(), pf::FetchStatus::Success);
    EXPECT_EQ(remote().GetValue("Idle_Wait_Time").StringValue(), "") << "fetched but not yet active";
    bool activated = false;
    remote().ActivateAsync([&](bool changed) { activated = changed; });
    Frames(10);
    EXPECT_TRUE(activated);
    EXPECT_EQ(remote().GetValue("Idle_Wait_Time").LongValue(), 45);
    EXPECT_EQ(remote().GetValue("Show_Max_Ads").BooleanValue(), false);
    EXPECT_EQ(remote().GetValue("RateUsAt").StringValue(), "");

    remote().Configure({{"fetch", "failure"}, {"failureReason", "throttled"}});
    remote().FetchAsync(std::chrono::seconds{0}, nullptr);
    Frames(61);
    EXPECT_EQ(remote().LastFetchStatus(), pf::FetchStatus::Failure);
    EXPECT_EQ(remote().LastFetchFailureReason(), pf::FetchFailureReason::Throttled);

    remote().Configure({{"dependencies", "Sometimes"}, {"fetchSeconds", -1}});
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "\"dependencies\" names no status"));
    EXPECT_TRUE(logs.Has(pf::LogLevel::Warning, "\"fetchSeconds\" must be seconds"));
}

TEST_F(StandIns, TheConsentFormIsDrawnOverEverythingAndItsAnswerLastsInTheDefaultPreferences) {
    engine.services().trace->SetRecording(true);
    pf::GameObject& game = engine.CreateObject("GamePanel");
    game.AddComponent<pf::UIElement>(pf::UiSize(720, 1280));
    game.AddComponent<pf::Image>("panel", pf::Color{1, 1, 1, 1});
    std::optional<pf::ConsentError> updateError{pf::ConsentError{}};
    consent().RequestConsentInfoUpdate({pf::ConsentDebugSettings{pf::DebugGeography::EEA, {"A", "B"}}},
                                       [&](std::optional<pf::ConsentError> e) { updateError = e; });
    Frames(15);
    EXPECT_FALSE(updateError);
    EXPECT_EQ(consent().consentStatus(), pf::ConsentStatus::Required);

    std::shared_ptr<pf::IConsentForm> form;
    consent().LoadForm(
        [&](std::shared_ptr<pf::IConsentForm> f, std::optional<pf::ConsentError>) { form = f; });
    Frames(10);
    ASSERT_TRUE(form);
    std::thread::id dismissedOn;
    bool dismissed = false;
    form->Show([&](std::optional<pf::ConsentError> e) {
        dismissed = !e;
        dismissedOn = std::this_thread::get_id();
    });
    // A panel made afterwards, even one on the ad overlay's high canvas, is still drawn under the form.
    pf::GameObject& later = engine.CreateObject("LaterPanel");
    later.AddComponent<pf::Canvas>(1000);
    later.AddComponent<pf::UIElement>(pf::UiSize(720, 1280));
    later.AddComponent<pf::Image>("panel", pf::Color{1, 1, 1, 1});
    Frames(1);
    pf::DrawList list = pf::BuildDrawList(engine);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.back().text, "Do not consent");
    // The player taps "Consent" (its button lies at 360, 790 of the layout).
    engine.input().PushTap({360, 790});
    Frames(2);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(dismissedOn != main, pf::Background().threaded())
        << "a thread of its own where there are threads";
    EXPECT_FALSE(consent().formShowing());
    EXPECT_EQ(engine.Find("ConsentForm"), nullptr);
    pf::IPreferences& prefs = *engine.services().defaultPrefs;
    EXPECT_EQ(prefs.GetString("IABTCF_PurposeConsents"), "11111111111");
    EXPECT_EQ(prefs.GetString("IABTCF_gdprApplies"), "1");

    // The next start finds the answer: no form is required.
    consent().eea = true;
    consent().RequestConsentInfoUpdate({}, nullptr);
    Frames(15);
    EXPECT_EQ(consent().consentStatus(), pf::ConsentStatus::Obtained);
    consent().Reset();
    EXPECT_FALSE(prefs.HasKey("IABTCF_PurposeConsents"));
    consent().RequestConsentInfoUpdate({}, nullptr);
    Frames(15);
    EXPECT_EQ(consent().consentStatus(), pf::ConsentStatus::Required);
}

}  // namespace

namespace {

struct RecordingBrowser : pf::IBrowser {
    std::vector<std::string> asked;
    bool answer = true;
    bool OpenUrl(const std::string& url) override {
        asked.push_back(url);
        return answer;
    }
};

}  // namespace

// The device opens the build's privacy-policy page and nothing else: the address goes to the browser
// when the build has one (the trace hears of it either way); any other address, a plain http one
// included, is refused with a log line and never reaches the browser.
TEST_F(StandIns, TheDeviceOpensOnlyThePolicyPageAndHandsItToTheBrowser) {
    pf::Services& services = engine.services();
    services.trace->SetRecording(true);
    const std::string policy = pf::PrivacyPolicyUrl();
    ASSERT_EQ(policy.rfind("https://", 0), 0u) << policy;
    std::string plain = policy;
    plain.replace(0, 5, "http");
    RecordingBrowser browser;
    struct Case {
        std::string url;
        bool withBrowser, browserAnswer, opened;
        int asked;
        int errors;
    } cases[] = {
        {policy, false, true, true, 0, 0},         // headless: the trace line alone
        {policy, true, true, true, 1, 0},          // the window: the system's browser
        {policy, true, false, false, 1, 0},        // a browser that fails says why itself
        {plain, true, true, false, 0, 1},          // not https
        {policy + "/x", true, true, false, 0, 1},  // another page of the same site
        {"https://example.org/", true, true, false, 0, 1},
        {"", true, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        browser.asked.clear();
        browser.answer = c.browserAnswer;
        services.browser = c.withBrowser ? &browser : nullptr;
        logs.lines.clear();
        services.trace->ClearRecorded();
        EXPECT_EQ(services.device->OpenURL(c.url), c.opened);
        EXPECT_EQ(static_cast<int>(browser.asked.size()), c.asked);
        EXPECT_EQ(logs.Has(pf::LogLevel::Error, "Refused to open"), c.errors == 1) << logs.All();
        std::vector<nlohmann::json> lines;
        for (auto& l : services.trace->Recorded())
            if (l["ev"] == "open_url") lines.push_back(l);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["ev"], "open_url");
        EXPECT_EQ(lines[0]["url"], c.url);
        EXPECT_EQ(lines[0]["opened"], c.opened);
        EXPECT_EQ(lines[0]["browser"], c.withBrowser);
    }
    services.browser = nullptr;
}
