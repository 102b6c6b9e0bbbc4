// Device stand-in: values come from configuration (memory, network, version) and settings are kept and
// reported to the trace. The headless driver and the window build both start from it. An address it
// accepts to open goes to the trace and to the browser, when the build has one (the window's).
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/device/Browser.h"
#include "platform/device/Device.h"

namespace pf {

class StandInDevice : public IDevice {
  public:
    StandInDevice(Trace*& trace, IBrowser*& browser) : trace_(trace), browser_(browser) {}
    int memoryMB = 4096;
    // Unset: ask the machine (an interface other than loopback is up). Set: the override.
    int networkOverride = -1;
    std::string version = "1.0.0";
    // The one address OpenURL opens: the build's privacy-policy page.
    std::string openableUrl = PrivacyPolicyUrl();
    // {"memoryMB": 3072, "network": true | false | "machine", "version": "1.2.0"}; members that are
    // missing or of the wrong kind keep their values (a log line names a refused one).
    void Configure(const nlohmann::json& config);

    int systemMemoryMB() const override { return memoryMB; }
    bool networkReachable() const override;
    std::string appVersion() const override { return version; }
    void SetQualityLevel(int level) override;
    int qualityLevel() const override { return quality_; }
    void SetTargetFrameRate(int fps) override;
    int targetFrameRate() const override { return fps_; }
    void SetScreenNeverSleeps(bool on) override { neverSleeps_ = on; }
    void SetMultiTouch(bool on) override { multiTouch_ = on; }
    void SetRunInBackground(bool on) override { runInBackground_ = on; }
    bool OpenURL(const std::string& url) override;
    void Quit() override;
    bool quitRequested() const override { return quit_; }
    bool neverSleeps() const { return neverSleeps_; }
    bool multiTouch() const { return multiTouch_; }
    bool runInBackground() const { return runInBackground_; }

  private:
    Trace*& trace_;
    IBrowser*& browser_;
    int quality_ = 3, fps_ = 60;
    bool neverSleeps_ = false, multiTouch_ = true, runInBackground_ = true, quit_ = false;
};

// Whether any network interface other than loopback is up on this machine.
bool MachineHasNetwork();

}  // namespace pf
