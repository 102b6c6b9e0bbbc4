// The privacy consent chain of Data: the consent information request, the form when consent is
// required, and the outcome read from the consent framework's keys and sent to the attribution service
// as data-sharing options. Every answer of the consent service is handed to the main thread first.
#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/core/ParseInt.h"
#include "platform/scene/Engine.h"
#include "startup/Data.h"

namespace {

// Takes the fields by value, so the step name goes into a copy; a call with nothing to add starts
// from an empty object.
void Report(pf::Engine& engine, const char* step, nlohmann::json fields = nlohmann::json::object()) {
    fields["step"] = step;
    engine.services().trace->Emit("consent", fields);
}

// Granted when the text is not empty and holds '1' at every position (a position past its end is not).
bool Granted(const std::string& purposes, std::initializer_list<size_t> positions) {
    if (purposes.empty()) return false;
    for (size_t p : positions)
        if (p >= purposes.size() || purposes[p] != '1') return false;
    return true;
}

}  // namespace

// Starts the chain that runs through OnConsentInfoUpdated, LoadForm and FormDismissed to
// AdjustUpdateOption. Each link starts the next only when it has what it needs; a chain that ends
// early leaves AdsPersonalized and AdUserData as they were.
void Data::CheckAndLoadConsent() {
    Step("CheckAndLoadConsent");
    pf::IConsent* consent = engine().services().consent;
    if (!consent) {
        pf::Log::Error("Data: no consent service; no consent options are sent");
        return;
    }
    pf::ConsentRequestParameters parameters;
    // Outside test mode the debug settings stay unset, so the request carries neither the EEA
    // geography nor the test devices.
    if (admobConsentTest)
        parameters.debug = pf::ConsentDebugSettings{pf::DebugGeography::EEA,
                                                    {kConsentTestDevices[0], kConsentTestDevices[1]}};
    Report(engine(), "request", {{"testMode", admobConsentTest}});
    consent->RequestConsentInfoUpdate(parameters, [this](std::optional<pf::ConsentError> error) {
        pf::ThreadDispatcher::Enqueue([this, error] { OnConsentInfoUpdated(error); });
    });
}

void Data::OnConsentInfoUpdated(std::optional<pf::ConsentError> error) {
    if (error) {
        pf::Log::Error("Consent information: " + error->Text());
        Report(engine(), "status", {{"error", error->Text()}});
        return;
    }
    pf::IConsent& consent = *engine().services().consent;
    pf::ConsentStatus status = consent.consentStatus();
    Report(engine(), "status", {{"status", pf::ConsentStatusName(status)}});
    // With any other status the chain ends here: no form is loaded and no options are sent.
    if (status != pf::ConsentStatus::Required) return;
    // The inner lambda holds its own shared pointer to the form, which keeps the form alive until
    // the main thread takes the call.
    consent.LoadForm([this](std::shared_ptr<pf::IConsentForm> form, std::optional<pf::ConsentError> error) {
        pf::ThreadDispatcher::Enqueue([this, form, error] { LoadForm(form, error); });
    });
}

// Goes by the form and not by the error: without a form the chain ends, with "no form" as the
// reason when the service gave none.
void Data::LoadForm(std::shared_ptr<pf::IConsentForm> form, std::optional<pf::ConsentError> error) {
    if (!form) {
        std::string why = error ? error->Text() : "no form";
        pf::Log::Error("Consent form: " + why);
        Report(engine(), "form", {{"error", why}});
        return;
    }
    Report(engine(), "form_shown");
    form->Show([this](std::optional<pf::ConsentError> error) {
        pf::ThreadDispatcher::Enqueue([this, error] { FormDismissed(error); });
    });
}

void Data::FormDismissed(std::optional<pf::ConsentError> error) {
    if (error) {
        pf::Log::Error("Consent form: " + error->Text());
        Report(engine(), "dismissed", {{"error", error->Text()}});
        return;
    }
    Report(engine(), "dismissed");
    // Without preferences the purposes stay empty and the region flag 0, so both grants come out
    // denied and are still passed on.
    pf::IPreferences* prefs = engine().services().defaultPrefs;
    std::string purposes = prefs ? prefs->GetString("IABTCF_PurposeConsents") : "";
    int gdprApplies = 0;
    // An absent key gives 0 silently; a key that is present but unreadable also gives 0, with a
    // warning.
    if (prefs && prefs->HasKey("IABTCF_gdprApplies")) {
        std::optional<int> read = pf::ParseInt32(prefs->GetString("IABTCF_gdprApplies"));
        if (read)
            gdprApplies = *read;
        else
            pf::Log::Warning("Consent: \"IABTCF_gdprApplies\" is not a whole number; read as 0");
    }
    // Positions count from 0, so either grant needs at least 10 characters. "1111001011" grants
    // both; "1100001011" has '0' at position 2 and grants user data only. The second list is part
    // of the first, so personalisation is never granted without user data.
    bool personalised = Granted(purposes, {0, 1, 2, 3, 6, 8, 9});
    bool userData = Granted(purposes, {0, 1, 6, 8, 9});
    AdjustUpdateOption(std::to_string(gdprApplies), personalised ? '1' : '0', userData ? '1' : '0');
}

// A character other than '1' counts as denied. The members are set before the attribution service
// is looked up, so the outcome is kept even when there is none.
void Data::AdjustUpdateOption(const std::string& isEurArea, char isAdsPersonalized, char isAdUserData) {
    AdUserData = isAdUserData == '1' ? 1 : 0;
    AdsPersonalized = isAdsPersonalized == '1' ? 1 : 0;
    pf::ThirdPartySharing sharing;
    sharing.AddGranularOption("google_dma", "eea", isEurArea);
    sharing.AddGranularOption("google_dma", "ad_personalization", std::to_string(AdsPersonalized));
    sharing.AddGranularOption("google_dma", "ad_user_data", std::to_string(AdUserData));
    if (pf::IAttribution* attribution = engine().services().attribution)
        attribution->TrackThirdPartySharing(sharing);
    else
        pf::Log::Error("Data: no attribution service; the consent options are not sent");
    Report(engine(), "options_sent",
           {{"eea", isEurArea},
            {"ad_personalization", std::to_string(AdsPersonalized)},
            {"ad_user_data", std::to_string(AdUserData)}});
}

// Clears only the service's side: AdsPersonalized and AdUserData keep their values, and no new
// request is made.
void Data::ResetConsent() {
    if (pf::IConsent* consent = engine().services().consent) consent->Reset();
    Report(engine(), "reset");
}
