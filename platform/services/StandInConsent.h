// Consent stand-in: a consent service with a form the player sees and answers. The form is drawn over
// everything else (an overlay that survives screen loads) with its two controls "ConsentAcceptButton"
// ("Consent") and "ConsentRejectButton" ("Do not consent"), clickable by taps and by name; or it answers
// itself after `answerAfter` seconds of real time when "answer" is set. Answering writes the outcome
// into the app's default preferences under the IABTCF keys and remembers, in the same store, that the
// user has answered, so later starts report "obtained" (until Reset). Answers to the callbacks come on
// threads of their own (StandInReplies). Every call goes to the trace ("consent_service") and the event
// log.
// The stand-in device lies outside the European Economic Area unless "eea" says otherwise (or a request
// asks for that debug geography): there, with "status" "auto", consent is required until answered.
//   {"eea": false, "status": "auto" | "required" | "not_required" | "obtained" | "unknown",
//    "updateError": "text", "loadError": "text", "dismissError": "text",
//    "onConsent": {"IABTCF_PurposeConsents": "11111111111", "IABTCF_gdprApplies": 1},
//    "onReject": {"IABTCF_PurposeConsents": "00000000000", "IABTCF_gdprApplies": 1},
//    "answer": "consent" | "reject", "answerAfter": 1.0, "updateSeconds": 0.2, "loadSeconds": 0.1}
#pragma once
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/services/Consent.h"
#include "platform/services/EventLog.h"
#include "platform/services/StandInReplies.h"
#include "platform/storage/Preferences.h"

namespace pf {

class GameObject;

class StandInConsent : public IConsent {
  public:
    StandInConsent(Trace*& trace, EventLog& log, StandInReplies& replies, IPreferences*& defaultPrefs)
        : trace_(trace), log_(log), replies_(replies), prefs_(defaultPrefs) {}
    void Configure(const nlohmann::json& config);

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) override;
    ConsentStatus consentStatus() const override;
    void LoadForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<ConsentError>)> done) override;
    void Reset() override;

    // The form's controls (main thread): stores the outcome, closes the form, reports the dismissal.
    void Answer(bool consent);
    bool formShowing() const { return view_ != nullptr; }
    // The parameters of the last update request.
    const ConsentRequestParameters& lastRequest() const { return lastRequest_; }

    static constexpr const char* kAnsweredKey = "ConsentService_answered";

    bool eea = false;
    // None ("auto"): in the area, required until answered, then obtained; elsewhere not required.
    std::optional<ConsentStatus> fixedStatus;
    std::optional<std::string> updateError, loadError, dismissError;
    nlohmann::json onConsent = {{"IABTCF_PurposeConsents", "11111111111"}, {"IABTCF_gdprApplies", 1}};
    nlohmann::json onReject = {{"IABTCF_PurposeConsents", "00000000000"}, {"IABTCF_gdprApplies", 1}};
    std::optional<bool> autoAnswer;  // true: consent, false: reject
    double answerAfter = 1.0, updateSeconds = 0.2, loadSeconds = 0.1;

  private:
    class Form;
    friend class Form;
    void Report(const std::string& call, nlohmann::json fields);
    void ShowForm(ConsentDone dismissed);
    void Store(const nlohmann::json& keys);

    Trace*& trace_;
    EventLog& log_;
    StandInReplies& replies_;
    IPreferences*& prefs_;
    ConsentRequestParameters lastRequest_;
    std::atomic<ConsentStatus> status_{ConsentStatus::Unknown};
    ConsentDone dismissed_;
    GameObject* view_ = nullptr;
};

}  // namespace pf
