// Device queries and settings: total memory, network reachability, app version, graphics quality,
// frame rate, screen sleep, multi-touch, opening a web address, quitting.
#pragma once
#include <string>

namespace pf {

class IDevice {
  public:
    virtual ~IDevice() = default;
    virtual int systemMemoryMB() const = 0;
    virtual bool networkReachable() const = 0;
    virtual std::string appVersion() const = 0;
    virtual void SetQualityLevel(int level) = 0;
    virtual int qualityLevel() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;
    virtual void SetScreenNeverSleeps(bool on) = 0;
    virtual void SetMultiTouch(bool on) = 0;
    virtual void SetRunInBackground(bool on) = 0;
    // Opens the build's privacy-policy page (an https address) in the browser; any other address is
    // refused with a log line. Returns whether it was opened.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool quitRequested() const = 0;
};

}  // namespace pf
