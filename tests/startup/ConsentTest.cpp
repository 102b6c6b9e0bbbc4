// Privacy consent through the boot sequence and the stand-in service: the consent strings of the
// framework reduced to the three options sent to the attribution service, the statuses and errors that
// send nothing, the answer remembered by the next start, and the test-device mode.
#include "platform/services/StandInConsent.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiInput.h"
#include "startup/Data.h"
#include "tests/startup/BootFixture.h"

namespace {

class Consent : public BootFixture {
  protected:
    Consent() { consent().eea = true; }
    pf::StandInConsent& consent() { return dynamic_cast<pf::StandInConsent&>(*engine->services().consent); }
    // The options of every data-sharing record sent, as partner/key=value texts.
    std::vector<std::vector<std::string>> Sent() {
        std::vector<std::vector<std::string>> out;
        for (auto& e : Events("attribution_sharing")) {
            // Checked here so that each test reading the records also confirms that enabled is
            // left null.
            EXPECT_TRUE(e["enabled"].is_null());
            std::vector<std::string> options;
            for (auto& o : e["options"])
                options.push_back(o["partner"].get<std::string>() + "/" + o["key"].get<std::string>() + "=" +
                                  o["value"].get<std::string>());
            out.push_back(options);
        }
        return out;
    }
    // Boots, waits for the form and answers it with its "Consent" control.
    void BootAndConsent() {
        Boot();
        Seconds(0.5);
        pf::Button* accept = pf::FindButton(*engine, "ConsentAcceptButton");
        // A failed ASSERT leaves this function only; the calling test still goes on to its own
        // checks.
        ASSERT_NE(accept, nullptr) << "the form is shown";
        accept->Click();
        Frames(3);
    }
};

// The order counts: the records are compared in sequence, and ConsentStrings takes index 1 as
// personalisation and index 2 as user data.
std::vector<std::string> Options(const std::string& eea, const std::string& personalised,
                                 const std::string& userData) {
    return {"google_dma/eea=" + eea, "google_dma/ad_personalization=" + personalised,
            "google_dma/ad_user_data=" + userData};
}

struct ConsentCase {
    const char* name;
    nlohmann::json stored;  // what the form writes into the default preferences
    std::vector<std::string> options;
};

class ConsentStrings : public Consent, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentStrings, TheFormsOutcomeIsSentAsExactlyTheseOptions) {
    consent().onConsent = GetParam().stored;
    BootAndConsent();
    EXPECT_EQ(Sent(), std::vector<std::vector<std::string>>{GetParam().options});
    // The last character of the expected text is the option's value, so a text ending in "=0"
    // expects 0 in Data too.
    EXPECT_EQ(Data::Instance().AdsPersonalized, GetParam().options[1].back() == '1' ? 1 : 0);
    EXPECT_EQ(Data::Instance().AdUserData, GetParam().options[2].back() == '1' ? 1 : 0);
}

// The rows show which characters count. "11001010110" has its third and fourth off and loses
// personalisation but keeps user data, while "1111101011" has its sixth and eighth off and keeps
// both. "111" has its third on and still gets no personalisation, so that one alone is not enough,
// and the string may be shorter than eleven. A gdprApplies that is not a number counts as 0, and
// with nothing stored a record of three zeros is still sent.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentStrings,
    ::testing::Values(ConsentCase{"AllEleven",
                                  {{"IABTCF_PurposeConsents", "11111111111"}, {"IABTCF_gdprApplies", 1}},
                                  Options("1", "1", "1")},
                      ConsentCase{"NoPurposeThree",
                                  {{"IABTCF_PurposeConsents", "11001010110"}, {"IABTCF_gdprApplies", 1}},
                                  Options("1", "0", "1")},
                      ConsentCase{"TenWithSixAndEightOff",
                                  {{"IABTCF_PurposeConsents", "1111101011"}, {"IABTCF_gdprApplies", 0}},
                                  Options("0", "1", "1")},
                      ConsentCase{"ThreeOnly",
                                  {{"IABTCF_PurposeConsents", "111"}, {"IABTCF_gdprApplies", 1}},
                                  Options("1", "0", "0")},
                      ConsentCase{"Empty",
                                  {{"IABTCF_PurposeConsents", ""}, {"IABTCF_gdprApplies", 1}},
                                  Options("1", "0", "0")},
                      ConsentCase{"NothingStored", nlohmann::json::object(), Options("0", "0", "0")},
                      ConsentCase{"GdprNotANumber",
                                  {{"IABTCF_PurposeConsents", "11111111111"}, {"IABTCF_gdprApplies", "x"}},
                                  Options("0", "1", "1")}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST_F(Consent, AStatusOtherThanRequiredOrAnErrorAtAnyStepSendsNothing) {
    struct Case {
        const char* name;
        std::function<void(pf::StandInConsent&)> set;
        // Null means that no error at all may be logged; otherwise this text must appear among the
        // errors.
        const char* logged;
    } cases[] = {
        {"not required", [](pf::StandInConsent& c) { c.fixedStatus = pf::ConsentStatus::NotRequired; },
         nullptr},
        {"obtained", [](pf::StandInConsent& c) { c.fixedStatus = pf::ConsentStatus::Obtained; }, nullptr},
        {"unknown", [](pf::StandInConsent& c) { c.fixedStatus = pf::ConsentStatus::Unknown; }, nullptr},
        {"update error", [](pf::StandInConsent& c) { c.updateError = "network down"; },
         "Consent information: network down"},
        {"load error", [](pf::StandInConsent& c) { c.loadError = "no form configured"; },
         "Consent form: no form configured"},
        {"dismiss error", [](pf::StandInConsent& c) { c.dismissError = "activity gone"; },
         "Consent form: activity gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh program, so the fixture's set-up is repeated by hand. Recording,
        // screens and the European area are set again because they belonged to the engine being
        // replaced.
        ResetRunStatics();
        engine = std::make_unique<pf::Engine>();
        engine->services().trace->SetRecording(true);
        RegisterGameScreens(*engine);
        consent().eea = true;
        // Cleared so that the log checks see this case's run and not the errors of an earlier one.
        logs.lines.clear();
        c.set(consent());
        consent().autoAnswer = true;
        consent().answerAfter = 0.5;
        Boot();
        Seconds(2);
        EXPECT_TRUE(Sent().empty());
        if (c.logged)
            EXPECT_TRUE(logs.Has(pf::LogLevel::Error, c.logged)) << logs.All();
        else
            EXPECT_FALSE(logs.AnyErrors()) << logs.All();
        EXPECT_EQ(Data::Instance().AdsPersonalized, 0);
    }
}

TEST_F(Consent, AUserWhoAnsweredBeforeSeesNoFormAndNoOptionsAreSentInThatRun) {
    BootAndConsent();
    // Shows that the first run did send its options, so the empty result later on is due to the
    // remembered answer.
    ASSERT_EQ(Sent().size(), 1u);
    // The next start of the program finds the answer in the default preferences.
    auto kept = std::make_unique<pf::MemoryPreferences>();
    // Copied into a separate store now, because the engine through which the old preferences are
    // reached is about to be replaced.
    for (const char* key : {"IABTCF_PurposeConsents", "IABTCF_gdprApplies", pf::StandInConsent::kAnsweredKey})
        kept->SetString(key, engine->services().defaultPrefs->GetString(key));
    ResetRunStatics();
    engine = std::make_unique<pf::Engine>();
    engine->services().trace->SetRecording(true);
    // ownDefaultPrefs keeps the store alive and defaultPrefs is the pointer used for reading, so
    // both are changed, and before Boot, or the new run would not find the answer.
    engine->services().ownDefaultPrefs = std::move(kept);
    engine->services().defaultPrefs = engine->services().ownDefaultPrefs.get();
    RegisterGameScreens(*engine);
    // Still in the European area, so the missing form is explained by the stored answer and not by
    // the region.
    consent().eea = true;
    Boot();
    Seconds(2);
    EXPECT_EQ(pf::FindButton(*engine, "ConsentAcceptButton"), nullptr);
    EXPECT_TRUE(Sent().empty());
    Data::Instance().ResetConsent();
    EXPECT_FALSE(engine->services().defaultPrefs->HasKey("IABTCF_PurposeConsents"));
}

TEST_F(Consent, TestModeAsksWithTheEuropeanAreaAndExactlyTwoTestDevices) {
    GameConstants::canShowMaxAds = false;
    engine->LoadScreenNow(kBootScreen);
    Data::Instance();  // made by the boot screen; its start step runs in the first frame
    Data::Instance().admobConsentTest = true;
    Frames(2);
    const pf::ConsentRequestParameters& sent = consent().lastRequest();
    // This and the size check below are ASSERTs because the lines after them dereference debug and
    // index two elements.
    ASSERT_TRUE(sent.debug);
    EXPECT_EQ(sent.debug->geography, pf::DebugGeography::EEA);
    ASSERT_EQ(sent.debug->testDeviceHashedIds.size(), 2u);
    for (auto& id : sent.debug->testDeviceHashedIds) {
        EXPECT_EQ(id.size(), 32u);
        // Finding no character outside the set gives npos, so together with the length this means
        // 32 upper-case hexadecimal digits.
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
    }
    EXPECT_NE(sent.debug->testDeviceHashedIds[0], sent.debug->testDeviceHashedIds[1]);
}

TEST_F(Consent, TheFormIsDrawnOverTheLoadingScreenAndTheDecisionNeverHoldsUpTheBoot) {
    Boot();
    Seconds(6);  // the form is still open: the game went on to the gameplay screen under it
    EXPECT_EQ(engine->currentScreenName(), kGamePlayScreenName);
    EXPECT_TRUE(consent().formShowing());
    EXPECT_EQ(CountSteps("AdSequence"), 1) << "the ad sequence starts at 4 s whatever the consent state";
    pf::Button* reject = pf::FindButton(*engine, "ConsentRejectButton");
    ASSERT_NE(reject, nullptr);
    reject->Click();
    Frames(3);
    // A refusal is sent as well: the area is 1 and the other two options are 0, so the service
    // gets an explicit no instead of silence.
    EXPECT_EQ(Sent(), std::vector<std::vector<std::string>>{Options("1", "0", "0")});
}

}  // namespace
