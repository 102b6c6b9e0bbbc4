// The privacy consent service with its consent form. It keeps the user's answers itself across runs and
// writes the outcome into the app's default preferences under the keys of the IAB Transparency and
// Consent Framework ("IABTCF_PurposeConsents", "IABTCF_gdprApplies"). Callbacks come on the service's
// own threads; whoever passes one hands the work to the main thread before touching game state.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "unknown", "not_required", "required", "obtained"
const char* ConsentStatusName(ConsentStatus status);
std::optional<ConsentStatus> ConsentStatusFromName(const std::string& name);
const char* DebugGeographyName(DebugGeography geography);

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    std::optional<ConsentDebugSettings> debug;
};

struct ConsentError {
    int code = 0;
    std::string message;
    std::string Text() const { return message + " (code " + std::to_string(code) + ")"; }
};
using ConsentDone = std::function<void(std::optional<ConsentError>)>;

class IConsentForm {
  public:
    virtual ~IConsentForm() = default;
    // Main thread. Shows the form; `dismissed` runs once the user has closed it (the outcome is in the
    // default preferences by then) or showing failed.
    virtual void Show(ConsentDone dismissed) = 0;
};

class IConsent {
  public:
    virtual ~IConsent() = default;
    // Asks whether the user must be asked; `done` gets an error or none, after which consentStatus()
    // holds the answer.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentDone done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    // `done` gets the form or an error.
    virtual void LoadForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<ConsentError>)> done) = 0;
    // Forgets the stored consent state (the next start asks again).
    virtual void Reset() = 0;
};

}  // namespace pf
