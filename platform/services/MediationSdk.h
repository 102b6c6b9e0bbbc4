// The mediation ad SDK as the game's ad client sees it: start-up with its completion, and for each of the
// five formats (interstitial, rewarded, banner, MREC, app-open) its operations and its events.
// Operations are called on the main thread. Events may be raised on any thread: a subscriber must hand
// its work to the main thread before touching game state. Subscribing and raising are safe across threads.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace pf {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
constexpr int kAdFormatCount = 5;

// "interstitial", "rewarded", "banner", "mrec", "app_open": the names used in traces and settings.
const char* AdFormatName(AdFormat format);
// The SDK's own label of a format in its ad information ("INTER", "REWARDED", "BANNER", "MREC", "APPOPEN").
const char* AdFormatLabel(AdFormat format);

// What the SDK tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    std::string countryCode;
};

enum class AdViewPosition { TopCenter, BottomCenter };

// One event of the SDK: any number of handlers, each added once and removed by its id.
template <class... Args>
class SdkEvent {
  public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        std::lock_guard lock(m_);
        slots_.emplace_back(next_, std::move(fn));
        return next_++;
    }
    void Remove(int id) {
        std::lock_guard lock(m_);
        std::erase_if(slots_, [id](auto& s) { return s.first == id; });
    }
    // Calls every handler on the calling thread; handlers run outside the lock.
    void Raise(Args... args) const {
        std::vector<std::pair<int, Fn>> copy;
        {
            std::lock_guard lock(m_);
            copy = slots_;
        }
        for (auto& s : copy) s.second(args...);
    }
    size_t count() const {
        std::lock_guard lock(m_);
        return slots_.size();
    }

  private:
    mutable std::mutex m_;
    std::vector<std::pair<int, Fn>> slots_;
    int next_ = 1;
};

// The events of one format. A format raises only those that apply to it (a banner is never "displayed";
// only rewarded ads raise rewardReceived).
struct AdEvents {
    SdkEvent<std::string, AdInfo> loaded;
    SdkEvent<std::string, AdError> loadFailed;
    SdkEvent<std::string, AdInfo> displayed;
    SdkEvent<std::string, AdError, AdInfo> displayFailed;
    SdkEvent<std::string, AdInfo> clicked;
    SdkEvent<std::string, AdInfo> hidden;
    SdkEvent<std::string, AdInfo> revenuePaid;
    SdkEvent<std::string, AdReward, AdInfo> rewardReceived;
};

class IMediationSdk {
  public:
    virtual ~IMediationSdk() = default;

    // Start-up.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Raises `initialized` once the SDK has started (never, when it cannot).
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    SdkEvent<SdkConfiguration> initialized;

    AdEvents& Events(AdFormat format) { return events_[static_cast<int>(format)]; }

    // Full-screen formats (interstitial, rewarded, app-open).
    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit, const std::string& placement,
                      const std::string& customData) = 0;

    // Ad views (banner, MREC): made hidden; they load and refresh themselves.
    virtual void CreateView(AdFormat format, const std::string& unit, AdViewPosition position) = 0;
    virtual void SetViewBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void StartViewAutoRefresh(const std::string& unit) = 0;
    virtual void ShowView(const std::string& unit) = 0;
    virtual void HideView(const std::string& unit) = 0;

  private:
    AdEvents events_[kAdFormatCount];
};

}  // namespace pf
