/*
 * Plays a consent service from settings: a client asks for the status, loads a form, shows it and
 * gets the player's answer, with each step written to the log and the trace. Settings are read by
 * the call that uses them, so a change applies to later steps. Completions are handed to replies_
 * with a delay and not called directly. A button or the timer ends the form through Answer, which
 * stores the preference keys together with kAnsweredKey, and a later status update can read that
 * key to report consent as obtained.
 */
#include "platform/services/StandInConsent.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"

namespace pf {

namespace {

// Over every other root, the ad overlay included: the system shows its dialog above the game.
constexpr int kFormSortingOrder = 2000;
constexpr const char* kTitle = "This app asks for your consent to use your personal data to:";
constexpr const char* kBody =
    "Personalised advertising and content, advertising\n"
    "and content measurement, audience research and\n"
    "services development\n"
    "\n"
    "Store and/or access information on a device";
constexpr const char* kFootnote =
    "Your personal data will be processed and information from\n"
    "your device (cookies, unique identifiers and other device\n"
    "data) may be stored by, accessed by and shared with\n"
    "third-party vendors, or used specifically by this app.";

// Counts real time while the form is up and answers for the player when the settings say so.
class AutoAnswer : public Component {
  public:
    AutoAnswer(StandInConsent& service, bool consent, double after)
        : service_(service), consent_(consent), left_(after) {}
    void Update() override {
        left_ -= engine().clock().unscaledDeltaTime();
        // A delay of 0 answers at the first update. The check keeps the timer quiet once a button
        // has already answered.
        if (left_ <= 0 && service_.formShowing()) service_.Answer(consent_);
    }

  private:
    StandInConsent& service_;
    bool consent_;
    double left_;
};

// Positions are layout coordinates and not offsets from the parent: a button's label is given the
// same x and y as the button itself. The backdrop, 720 by 1280 at 360, 640, shows that they name
// the centre of the element.
GameObject& Element(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& o = parent.CreateChild(name);
    o.SetPosition(UiPx(x, y));
    o.AddComponent<UIElement>(UiSize(w, h));
    return o;
}

void Label(GameObject& parent, const std::string& name, float x, float y, float w, float h,
           const std::string& text, float px, Color color, bool bold, TextAlign align = TextAlign::Center) {
    GameObject& o = Element(parent, name, x, y, w, h);
    Text& t = o.AddComponent<Text>(text, px, color);
    t.bold = bold;
    t.align = align;
}

void FormButton(GameObject& parent, const std::string& name, float y, const std::string& text, Color fill,
                Color ink, std::function<void()> onClick) {
    GameObject& b = Element(parent, name, 360, y, 540, 84);
    b.AddComponent<Image>("", fill);
    b.AddComponent<Button>().AddListener(std::move(onClick));
    Label(b, name + "Label", 360, y, 540, 84, text, 30, ink, true);
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "not_required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    return "unknown";
}

// Compares against ConsentStatusName, so both directions share one spelling, and the match is
// case-sensitive. A new status must be added to this list as well as to the switch, or Configure
// will reject its name. "auto" is not a status and gives nullopt here.
std::optional<ConsentStatus> ConsentStatusFromName(const std::string& name) {
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained})
        if (name == ConsentStatusName(s)) return s;
    return std::nullopt;
}

const char* DebugGeographyName(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled:
            return "disabled";
        case DebugGeography::EEA:
            return "EEA";
        case DebugGeography::NotEEA:
            return "not_EEA";
    }
    return "disabled";
}

// Holds no state of its own and forwards to the service by reference, so a client must not call
// Show after the service is gone. Every loaded form drives the same single dialog.
class StandInConsent::Form : public IConsentForm {
  public:
    explicit Form(StandInConsent& service) : service_(service) {}
    void Show(ConsentDone dismissed) override { service_.ShowForm(std::move(dismissed)); }

  private:
    StandInConsent& service_;
};

void StandInConsent::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Stand-in consent: settings are not an object; ignored");
        return;
    }
    auto text = [](const nlohmann::json& v) {
        return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt;
    };
    // Both ends of the range are accepted. A wrong value leaves the previous one in place, so 3601
    // after a valid 2 keeps 2.
    auto seconds = [](const std::string& key, const nlohmann::json& v, double& out) {
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 3600)
            out = v.get<double>();
        else
            Log::Warning("Stand-in consent: \"" + key + "\" must be seconds from 0 to 3600; ignored");
    };
    for (auto& [key, value] : config.items()) {
        if (key == "eea") {
            if (value.is_boolean())
                eea = value.get<bool>();
            else
                Log::Warning("Stand-in consent: \"eea\" must be true or false; ignored");
        } else if (key == "status") {
            std::optional<std::string> s = text(value);
            // "auto" returns to the computed status. A value that is not a string has become
            // nullopt, matches neither branch and ends in the warning.
            if (s == "auto")
                fixedStatus.reset();
            else if (auto st = s ? ConsentStatusFromName(*s) : std::nullopt)
                fixedStatus = *st;
            else
                Log::Warning(
                    "Stand-in consent: \"status\" must be auto, required, not_required, obtained or unknown; "
                    "ignored");
        } else if (key == "updateError") {
            // For the three error texts a value that is not a string, such as null, clears the
            // error, so the call succeeds again. No warning is logged for it.
            updateError = text(value);
        } else if (key == "loadError") {
            loadError = text(value);
        } else if (key == "dismissError") {
            dismissError = text(value);
        } else if (key == "onConsent" || key == "onReject") {
            if (value.is_object())
                (key == "onConsent" ? onConsent : onReject) = value;
            else
                Log::Warning("Stand-in consent: \"" + key +
                             "\" must be an object of preference keys; ignored");
        } else if (key == "answer") {
            std::optional<std::string> a = text(value);
            if (a == "consent" || a == "reject")
                autoAnswer = *a == "consent";
            else
                Log::Warning("Stand-in consent: \"answer\" must be consent or reject; ignored");
        } else if (key == "answerAfter") {
            seconds(key, value, answerAfter);
        } else if (key == "updateSeconds") {
            seconds(key, value, updateSeconds);
        } else if (key == "loadSeconds") {
            seconds(key, value, loadSeconds);
        } else {
            Log::Warning("Stand-in consent: unknown setting \"" + key + "\"; ignored");
        }
    }
}

// "call" is set first so that both the log line and the trace event carry it. The fields are taken
// by value, which leaves the caller's object unchanged.
void StandInConsent::Report(const std::string& call, nlohmann::json fields) {
    fields["call"] = call;
    nlohmann::json line = {{"service", "consent"}};
    for (auto& [k, v] : fields.items()) line[k] = v;
    log_.Write(line);
    trace_->Emit("consent_service", fields);
}

void StandInConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) {
    lastRequest_ = parameters;
    nlohmann::json f = {{"debugGeography", "disabled"}, {"testDevices", nlohmann::json::array()}};
    if (parameters.debug) {
        f["debugGeography"] = DebugGeographyName(parameters.debug->geography);
        f["testDevices"] = parameters.debug->testDeviceHashedIds;
    }
    Report("RequestConsentInfoUpdate", f);
    // A debug geography other than Disabled overrides the eea setting. With eea true and NotEEA
    // requested, inArea is false and the status becomes NotRequired; with eea false and EEA
    // requested, it is Required until an answer is stored. A fixed status wins over both.
    bool inArea = eea;
    if (parameters.debug && parameters.debug->geography != DebugGeography::Disabled)
        inArea = parameters.debug->geography == DebugGeography::EEA;
    ConsentStatus status = ConsentStatus::NotRequired;
    if (fixedStatus)
        status = *fixedStatus;
    else if (inArea)
        status = prefs_ && prefs_->GetString(kAnsweredKey) == "1" ? ConsentStatus::Obtained
                                                                  : ConsentStatus::Required;
    // The error codes tell the failing step: 1 for the update, 2 for the load, 3 for a form that
    // could not be shown, 4 for the dismissal.
    std::optional<ConsentError> error;
    if (updateError) error = ConsentError{1, *updateError};
    replies_.After(updateSeconds, [this, status, error, done = std::move(done)] {
        // A failed update keeps the earlier status, and the report then names that one. The status
        // is set before the callback runs, so a client reading consentStatus() inside it sees the
        // new value.
        if (!error) status_ = status;
        nlohmann::json r = {{"status", ConsentStatusName(status_)}};
        if (error) r["error"] = error->Text();
        Report("RequestConsentInfoUpdate_done", r);
        if (done) done(error);
    });
}

ConsentStatus StandInConsent::consentStatus() const {
    return status_;
}

void StandInConsent::LoadForm(
    std::function<void(std::shared_ptr<IConsentForm>, std::optional<ConsentError>)> done) {
    Report("LoadForm", nlohmann::json::object());
    std::optional<ConsentError> error;
    if (loadError) error = ConsentError{2, *loadError};
    replies_.After(loadSeconds, [this, error, done = std::move(done)] {
        nlohmann::json r = nlohmann::json::object();
        if (error) r["error"] = error->Text();
        Report("LoadForm_done", r);
        // The outcome is reported even when nobody waits for it. A callback gets either a form or
        // an error, never both.
        if (!done) return;
        if (error)
            done(nullptr, error);
        else
            done(std::make_shared<Form>(*this), std::nullopt);
    });
}

void StandInConsent::ShowForm(ConsentDone dismissed) {
    Engine* engine = Engine::Current();
    // One form at a time: view_ and dismissed_ have room for a single dialog, and a second show
    // would overwrite the first caller's callback. The refused caller still gets its own callback,
    // with an error, while the open form is left alone.
    if (formShowing() || !engine) {
        Report("ShowForm", {{"error", formShowing() ? "a form is already showing" : "no screen"}});
        if (dismissed)
            replies_.After(0, [dismissed = std::move(dismissed)] {
                dismissed(ConsentError{3, "form not shown"});
            });
        return;
    }
    // Kept until Answer, which passes it on once the player or the timer has decided.
    dismissed_ = std::move(dismissed);
    GameObject& root = engine->CreateObject("ConsentForm");
    engine->DontDestroyOnLoad(root);
    root.AddComponent<Canvas>(kFormSortingOrder);
    view_ = &root;
    // The system's dialog: a dimmed screen under a plain white card, in the service's own look.
    GameObject& dim = Element(root, "ConsentBackdrop", 360, 640, 720, 1280);
    dim.AddComponent<Image>("", Color{0, 0, 0, 0.55f});
    GameObject& card = Element(root, "ConsentCard", 360, 640, 640, 860);
    card.AddComponent<Image>("", Color{1, 1, 1, 1});
    const Color ink{0.13f, 0.13f, 0.13f, 1}, grey{0.37f, 0.39f, 0.41f, 1}, blue{0.10f, 0.45f, 0.91f, 1};
    Label(card, "ConsentTitle", 360, 300, 580, 110, kTitle, 30, ink, true);
    Label(card, "ConsentPurposes", 360, 470, 580, 220, kBody, 25, ink, false);
    Label(card, "ConsentFootnote", 360, 650, 580, 140, kFootnote, 19, grey, false);
    FormButton(card, "ConsentAcceptButton", 790, "Consent", blue, Color{1, 1, 1, 1},
               [this] { Answer(true); });
    FormButton(card, "ConsentRejectButton", 890, "Do not consent", Color{0.91f, 0.94f, 0.99f, 1}, blue,
               [this] { Answer(false); });
    // Placed on the form's root, so the timer belongs to this one showing and starts its count
    // afresh with the next.
    if (autoAnswer) root.AddComponent<AutoAnswer>(*this, *autoAnswer, answerAfter);
    Report("ShowForm", nlohmann::json::object());
}

void StandInConsent::Store(const nlohmann::json& keys) {
    if (!prefs_) return;
    // Preferences hold text, so other JSON values are stored as their JSON form: the number 1
    // becomes "1" and true becomes "true".
    for (auto& [k, v] : keys.items()) prefs_->SetString(k, v.is_string() ? v.get<std::string>() : v.dump());
}

void StandInConsent::Answer(bool consent) {
    // Makes the first answer final: a later click or timer call neither stores keys nor reports
    // again.
    if (!formShowing()) return;
    Store(consent ? onConsent : onReject);
    if (prefs_) prefs_->SetString(kAnsweredKey, "1");
    // Obtained means that the player has answered, so a rejection sets it too. Which answer it was
    // shows only in the stored keys and the report.
    status_ = ConsentStatus::Obtained;
    if (view_)
        if (Engine* engine = Engine::Current()) engine->Destroy(*view_);
    view_ = nullptr;
    // The callback is moved out and the member cleared before the reply is queued, so the service
    // is ready for another form when the client hears of this one.
    ConsentDone dismissed = std::move(dismissed_);
    dismissed_ = nullptr;
    std::optional<ConsentError> error;
    // A scripted dismissal error does not undo the answer: the keys and the status are already
    // stored, and the client merely receives the error as well.
    if (dismissError) error = ConsentError{4, *dismissError};
    nlohmann::json f = {{"answer", consent ? "consent" : "reject"},
                        {"stored", consent ? onConsent : onReject}};
    if (error) f["error"] = error->Text();
    Report("FormDismissed", f);
    replies_.After(0, [error, dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(error);
    });
}

void StandInConsent::Reset() {
    if (prefs_) {
        prefs_->DeleteKey(kAnsweredKey);
        // Which answer was given is not recorded, so the keys of both sets are deleted. The names
        // come from the current settings. Without preferences only the status is reset.
        for (auto& keys : {onConsent, onReject})
            for (auto& [k, v] : keys.items()) prefs_->DeleteKey(k);
    }
    status_ = ConsentStatus::Unknown;
    Report("Reset", nlohmann::json::object());
}

}  // namespace pf
