/*
 * Plays an ad network from scripted outcomes: the settings decide whether a load or a show
 * succeeds, and the answer falls due at a real time. Load schedules the making of an ad object;
 * showing that object hands the drawing to AdOverlay, whose callbacks come back as ad events. At
 * and Later put these answers on one schedule, which the overlay steps once an engine is attached.
 * Ad objects keep a plain pointer to the SDK beside a weak token, and do nothing when the token
 * has expired. Configure restarts the scripts of the formats it names, so it belongs before the
 * loads it should govern.
 */
#include "platform/services/StandInAdNetworkSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Background.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdOverlay.h"

namespace pf {

// These names go into the trace. The settings use the spellings of kConfigKeys, where "app_open"
// is "appOpen".
const char* NetworkAdFormatName(NetworkAdFormat format) {
    switch (format) {
        case NetworkAdFormat::Rewarded:
            return "rewarded";
        case NetworkAdFormat::Interstitial:
            return "interstitial";
        case NetworkAdFormat::AppOpen:
            return "app_open";
        case NetworkAdFormat::Banner:
            return "banner";
    }
    return "";
}

namespace {

constexpr const char* kSdk = "adNetwork";
constexpr size_t kMaxScript = 1000;
// Indexed by NetworkAdFormat.
const char* kConfigKeys[StandInAdNetworkSdk::kFormats] = {"rewarded", "interstitial", "appOpen", "banner"};

void Warn(const std::string& where, const std::string& what) {
    Log::Warning("Ad network stand-in: " + where + " " + what + "; ignored");
}

// Fills a local list first, so `out` keeps its former content when an entry is wrong. An empty
// list is refused because NextLoadOutcome and NextShowOutcome index with size() - 1, which would
// wrap around for no entries.
bool ParseOutcomes(const nlohmann::json& j, std::vector<bool>& out) {
    if (!j.is_array() || j.empty() || j.size() > kMaxScript) return false;
    std::vector<bool> read;
    for (auto& v : j) {
        if (v != "ok" && v != "fail") return false;
        read.push_back(v == "ok");
    }
    out = std::move(read);
    return true;
}

// A missing key is no error and leaves the list alone, so a second Configure changes just what it
// names.
void ReadOutcomes(const nlohmann::json& j, const char* key, std::vector<bool>& out,
                  const std::string& where) {
    auto it = j.find(key);
    if (it != j.end() && !ParseOutcomes(*it, out))
        Warn(where + "." + key, "must be a list of \"ok\" and \"fail\" (1 to 1000 entries)");
}

// All or nothing: one bad inner list ends the loop and the others are discarded with it. An empty
// outer list is accepted and removes the per-unit scripts, after which units draw from `loads`.
void ReadUnits(const nlohmann::json& j, std::vector<std::vector<bool>>& out, const std::string& where) {
    auto it = j.find("units");
    if (it == j.end()) return;
    std::vector<std::vector<bool>> read;
    bool good = it->is_array() && it->size() <= 16;
    for (size_t i = 0; good && i < it->size(); ++i) {
        read.emplace_back();
        good = ParseOutcomes((*it)[i], read.back());
    }
    if (!good) return Warn(where + ".units", "must be up to 16 lists of \"ok\" and \"fail\", one per unit");
    out = std::move(read);
}

void ReadSeconds(const nlohmann::json& j, const char* key, double& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The type test has to come first, because get<double> throws on a value that is not a number.
    // Both 0 and 3600 pass.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || *it < 0 || *it > 3600)
        return Warn(where + "." + key, "must be seconds from 0 to 3600");
    out = it->get<double>();
}

// Handles each setting on its own, so a bad one keeps its former value while the others apply:
// {"latency": 2, "currency": "eur"} sets the latency to 2 and leaves the currency, since
// lower-case letters are refused.
void ReadFormat(const nlohmann::json& j, StandInAdNetworkSdk::FormatScript& s, const std::string& where) {
    if (!j.is_object()) return Warn(where, "must be an object");
    ReadUnits(j, s.units, where);
    ReadOutcomes(j, "loads", s.loads, where);
    ReadOutcomes(j, "shows", s.shows, where);
    ReadSeconds(j, "latency", s.latency, where);
    ReadSeconds(j, "closeAfter", s.closeAfter, where);
    ReadSeconds(j, "watchSeconds", s.watchSeconds, where);
    if (auto it = j.find("rewardEvents"); it != j.end()) {
        if (it->is_number_integer() && *it >= 0 && *it <= 10)
            s.rewardEvents = *it;
        else
            Warn(where + ".rewardEvents", "must be 0 to 10");
    }
    if (auto it = j.find("valueMicros"); it != j.end()) {
        // A number written as 2.5e6 is read as floating point and refused; 2500000 is accepted.
        if (it->is_number_integer() && *it >= 0 && *it <= 1'000'000'000'000LL)
            s.valueMicros = it->get<int64_t>();
        else
            Warn(where + ".valueMicros", "must be a whole number of micros from 0 to 10^12");
    }
    if (auto it = j.find("currency"); it != j.end()) {
        // Anything but a string becomes empty text here and then fails the length test.
        const std::string code = it->is_string() ? it->get<std::string>() : "";
        if (code.size() == 3 &&
            std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            s.currency = code;
        else
            Warn(where + ".currency", "must be a three-letter ISO code such as \"EUR\"");
    }
    if (auto it = j.find("paidOn"); it != j.end()) {
        if (*it == "open" || *it == "close")
            s.paidOnClose = *it == "close";
        else
            Warn(where + ".paidOn", "must be \"open\" or \"close\"");
    }
    if (auto it = j.find("adSource"); it != j.end()) {
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 64)
            s.adSource = *it;
        else
            Warn(where + ".adSource", "must be a name of 1 to 64 characters");
    }
}

// Matched case by case because the two enumerations are ordered differently: rewarded comes first
// in NetworkAdFormat, interstitial in AdFormat. A cast would mix them up.
AdFormat OverlayFormat(NetworkAdFormat format) {
    switch (format) {
        case NetworkAdFormat::Rewarded:
            return AdFormat::Rewarded;
        case NetworkAdFormat::Interstitial:
            return AdFormat::Interstitial;
        case NetworkAdFormat::AppOpen:
            return AdFormat::AppOpen;
        case NetworkAdFormat::Banner:
            return AdFormat::Banner;
    }
    return AdFormat::Interstitial;
}

// [SECTION] Ad objects

// A loaded full-screen ad. Its fields are touched on the main thread only: the raises run on the SDK's
// thread while the main thread waits for it.
template <class Base>
class FullScreenAd : public Base, public std::enable_shared_from_this<FullScreenAd<Base>> {
  public:
    // The ad source and the value are those of the load request, so a later Configure does not
    // change them for this ad. The times, the reward count and the moment of payment are read when
    // it is shown.
    FullScreenAd(StandInAdNetworkSdk* sdk, NetworkAdFormat format, std::string unit, ResponseInfo info,
                 AdValue value)
        : sdk_(sdk),
          alive_(sdk->alive()),
          format_(format),
          unit_(std::move(unit)),
          info_(std::move(info)),
          value_(std::move(value)) {}

    // Asking leaves a line in the trace too. The answer is also false after a scripted show
    // failure, because ShowAd sets shown_ before it draws the outcome.
    bool CanShowAd() const override {
        if (alive_.expired()) return false;
        sdk_->Call("CanShowAd", format_, unit_);
        return !shown_ && !destroyed_;
    }
    // Sets a flag that blocks later shows and holds back a failure event still in the queue. The
    // overlay is not touched.
    void Destroy() override {
        if (alive_.expired() || destroyed_) return;
        sdk_->Call("Destroy", format_, unit_);
        destroyed_ = true;
    }
    ResponseInfo GetResponseInfo() const override { return info_; }

  protected:
    // The order of the checks matters. A used or destroyed ad is refused first, then a show
    // without an engine or over another full-screen ad; neither takes an entry from the `shows`
    // script. An ad refused with code 3 keeps shown_ false and can be tried again, while one that
    // fails by script with code 2 is used up.
    void ShowAd(std::function<void(NetworkReward)> onReward) {
        if (alive_.expired()) return;
        sdk_->Call("Show", format_, unit_);
        // Queued events hold this pointer, so the ad outlives the game's own reference until they
        // have been raised. It requires the ad to be owned by a shared_ptr, as Load makes it.
        auto self = this->shared_from_this();
        // Captures by reference and is therefore called only within ShowAd; the inner lambda runs
        // later and copies what it needs.
        auto fail = [&](int code, const char* message) {
            sdk_->Later([self, code, message] {
                if (!self->destroyed_) self->fullScreenFailed.Raise(AdNetworkError{code, message});
            });
        };
        Engine* engine = sdk_->AttachedEngine();
        if (shown_ || destroyed_) return fail(1, "The ad has already been shown or was destroyed");
        if (!engine || AdOverlay::Get(*engine).fullScreenShowing()) return fail(3, "Another ad is showing");
        shown_ = true;
        if (!sdk_->NextShowOutcome(format_)) return fail(2, "The ad failed to show");

        const auto& s = sdk_->script(format_);
        AdOverlay::FullScreenAd ad;
        ad.sdk = kSdk;
        ad.format = OverlayFormat(format_);
        ad.unit = unit_;
        ad.network = info_.loadedAdSourceName;
        ad.closeAfter = s.closeAfter;
        // For the other formats a watchSeconds in the settings has no effect.
        ad.watchSeconds = format_ == NetworkAdFormat::Rewarded ? s.watchSeconds : 0;
        // The overlay keeps the callbacks below and could call them after the SDK is gone, so they
        // carry a copy of the token and test it before using `sdk`. The clicked and closed ones
        // also hold `self`, which keeps the ad alive as long as the overlay has them.
        std::weak_ptr<int> alive = alive_;
        const int rewards = s.rewardEvents;
        StandInAdNetworkSdk* sdk = sdk_;
        ad.onWatched = [sdk, alive, onReward, rewards] {
            if (alive.expired() || !onReward) return;
            sdk->Later([onReward, rewards] {
                // With rewardEvents at 0 a fully watched ad pays nothing; with 3 the handler runs
                // three times, for one coin each time.
                for (int i = 0; i < rewards; ++i) onReward(NetworkReward{"coins", 1});
            });
        };
        ad.onClicked = [sdk, alive, self] {
            if (!alive.expired()) sdk->Later([self] { self->events.clicked.Raise(); });
        };
        // Copied once for both the opening and the closing lambda. If each read the script again,
        // a Configure while the ad is up could make it pay twice or not at all.
        const bool paidOnClose = s.paidOnClose;
        ad.onClosed = [sdk, alive, self, paidOnClose](bool) {
            if (alive.expired()) return;
            sdk->Later([self, paidOnClose] {
                self->events.fullScreenClosed.Raise();
                if (paidOnClose) self->events.paid.Raise(self->value_);
            });
        };
        AdOverlay::Get(*engine).ShowFullScreen(std::move(ad));
        sdk_->Later([self, paidOnClose] {
            self->events.fullScreenOpened.Raise();
            self->events.impressionRecorded.Raise();
            if (!paidOnClose) self->events.paid.Raise(self->value_);
        });
    }

    StandInAdNetworkSdk* sdk_;
    std::weak_ptr<int> alive_;
    NetworkAdFormat format_;
    std::string unit_;
    ResponseInfo info_;
    AdValue value_;
    bool shown_ = false, destroyed_ = false;
};

class RewardedAd : public FullScreenAd<NetworkRewardedAd> {
  public:
    using FullScreenAd::FullScreenAd;
    void Show(std::function<void(NetworkReward)> onReward) override { ShowAd(std::move(onReward)); }
};

class InterstitialAd : public FullScreenAd<NetworkInterstitialAd> {
  public:
    using FullScreenAd::FullScreenAd;
    // The empty handler makes onWatched return before it schedules a reward.
    void Show() override { ShowAd(nullptr); }
};

class AppOpenAd : public FullScreenAd<NetworkAppOpenAd> {
  public:
    using FullScreenAd::FullScreenAd;
    void Show() override { ShowAd(nullptr); }
};

// A banner view: drawn once loaded, until hidden or destroyed; each load while drawn is an impression.
class BannerView : public NetworkBannerView, public std::enable_shared_from_this<BannerView> {
  public:
    // The ad source is fixed when the view is made, whereas LoadAd reads value and currency anew
    // for each load it starts.
    BannerView(StandInAdNetworkSdk* sdk, std::string unit, BannerPosition position)
        : sdk_(sdk),
          alive_(sdk->alive()),
          unit_(std::move(unit)),
          position_(position),
          info_{sdk->script(NetworkAdFormat::Banner).adSource} {}

    // One load at a time: a call during a running load is traced but takes no outcome from the
    // script. The outcome and the value are settled now; whether the ad is drawn is decided when
    // the answer falls due.
    void LoadAd(const AdRequest&) override {
        if (alive_.expired()) return;
        sdk_->Call("LoadAd", NetworkAdFormat::Banner, unit_);
        if (destroyed_ || loading_) return;
        loading_ = true;
        const bool ok = sdk_->NextLoadOutcome(NetworkAdFormat::Banner, unit_);
        const auto& s = sdk_->script(NetworkAdFormat::Banner);
        const AdValue value{s.valueMicros, s.currency};
        auto self = shared_from_this();
        // The flags and the overlay are handled in this work, on the main thread, and the events
        // are left to `raises`. It needs no token test, because the schedule that runs it belongs
        // to the SDK.
        sdk_->At(s.latency, [self, ok, value](std::vector<StandInAdNetworkSdk::Raise>& raises) {
            self->loading_ = false;
            if (self->destroyed_) return;
            if (!ok) {
                raises.push_back([self] { self->loadFailed.Raise(AdNetworkError{3, "No fill."}); });
                return;
            }
            // A later failed load does not clear this, so the view goes on showing the ad it has.
            self->filled_ = true;
            raises.push_back([self] { self->loaded.Raise(); });
            // Draw returns false for a hidden view or without an engine, and then neither
            // impression nor payment is raised. A later Show draws the ad without raising them.
            if (self->Draw())
                raises.push_back([self, value] {
                    self->events.impressionRecorded.Raise();
                    self->events.paid.Raise(value);
                });
        });
    }
    void Show() override { Visible("Show", true); }
    void Hide() override { Visible("Hide", false); }
    // A load still under way finds destroyed_ set when its answer falls due and ends without an
    // event.
    void Destroy() override {
        if (alive_.expired() || destroyed_) return;
        sdk_->Call("Destroy", NetworkAdFormat::Banner, unit_);
        Undraw();
        destroyed_ = true;
    }
    ResponseInfo GetResponseInfo() const override { return info_; }

  private:
    AdViewPosition Slot() const {
        return position_ == BannerPosition::Top ? AdViewPosition::TopCenter : AdViewPosition::BottomCenter;
    }
    // hidden_ starts out false, so a loaded banner appears without a call to Show. A Hide before
    // the answer arrives is remembered: the load fills the view, Draw declines, and the next Show
    // draws it.
    void Visible(const char* call, bool visible) {
        if (alive_.expired()) return;
        sdk_->Call(call, NetworkAdFormat::Banner, unit_);
        if (destroyed_) return;
        hidden_ = !visible;
        if (visible)
            Draw();
        else
            Undraw();
    }
    bool Draw() {
        Engine* engine = sdk_->AttachedEngine();
        if (!engine || !filled_ || hidden_ || destroyed_) return false;
        AdOverlay::AdView view;
        view.sdk = kSdk;
        view.format = AdFormat::Banner;
        view.unit = unit_;
        view.network = info_.loadedAdSourceName;
        view.filled = true;
        // Weak, unlike in a full-screen ad, so that the overlay's entry does not keep the view
        // alive.
        std::weak_ptr<BannerView> weak = weak_from_this();
        StandInAdNetworkSdk* sdk = sdk_;
        std::weak_ptr<int> alive = alive_;
        view.onClicked = [sdk, alive, weak] {
            if (alive.expired()) return;
            if (auto self = weak.lock()) sdk->Later([self] { self->events.clicked.Raise(); });
        };
        AdOverlay::Get(*engine).ShowView(Slot(), std::move(view));
        drawn_ = true;
        return true;
    }
    // Returns early for a view that is not drawn, so it does not clear an overlay position it is
    // not using.
    void Undraw() {
        if (!drawn_) return;
        drawn_ = false;
        if (Engine* engine = sdk_->AttachedEngine())
            if (AdOverlay* overlay = AdOverlay::Find(*engine)) overlay->HideView(Slot());
    }

    StandInAdNetworkSdk* sdk_;
    std::weak_ptr<int> alive_;
    std::string unit_;
    BannerPosition position_;
    ResponseInfo info_;
    // filled_ turns true with the first successful load and stays so; drawn_ records that this
    // view was handed to the overlay.
    bool loading_ = false, filled_ = false, hidden_ = false, destroyed_ = false, drawn_ = false;
};

}  // namespace

// [SECTION] Settings

StandInAdNetworkSdk::StandInAdNetworkSdk(Trace*& trace) : trace_(trace) {
    // trace_ refers to the caller's pointer, which Services fills in after this constructor has
    // run, so nothing may be traced here.
    script(NetworkAdFormat::Interstitial).watchSeconds = 0;
    script(NetworkAdFormat::AppOpen).watchSeconds = 0;
}

StandInAdNetworkSdk::~StandInAdNetworkSdk() = default;

// An unknown key or a bad value is warned about and passed over, and the remaining keys still
// apply.
void StandInAdNetworkSdk::Configure(const nlohmann::json& config) {
    if (!config.is_object()) return Warn("settings", "must be an object");
    for (auto& [key, value] : config.items()) {
        if (key == "initCompletes") {
            if (value.is_boolean())
                initCompletes = value;
            else
                Warn("initCompletes", "must be true or false");
            continue;
        }
        auto known = std::find_if(std::begin(kConfigKeys), std::end(kConfigKeys),
                                  [&name = key](const char* k) { return name == k; });
        if (known == std::end(kConfigKeys)) {
            Warn("\"" + key + "\"", "is no setting");
            continue;
        }
        // The place in kConfigKeys is the format's number: "appOpen" is found at 2 and selects
        // scripts_[2].
        const int f = static_cast<int>(known - std::begin(kConfigKeys));
        ReadFormat(value, scripts_[f], std::string("adNetwork.") + key);
        // The format starts again at its first entries, and units get new positions in the order
        // of their next loads. This happens even when ReadFormat refused the value.
        unitPosition_[f].clear();
        unitLoads_[f].clear();
        showIndex_[f] = 0;
    }
}

// [SECTION] Time and threads

Engine* StandInAdNetworkSdk::AttachedEngine() {
    // Looked up on use and kept once found. Until an engine exists callers get null and have to
    // cope with it.
    if (!engine_) engine_ = Engine::Current();
    if (!engine_) return nullptr;
    // The overlay runs this stand-in's step; a new overlay (the old one destroyed) is asked again.
    AdOverlay& overlay = AdOverlay::Get(*engine_);
    // The comparison keeps repeated calls from adding another ticker to the same overlay, which
    // would run Step more than once a frame.
    if (&overlay != tickingOverlay_) {
        tickingOverlay_ = &overlay;
        overlay.AddTicker(alive_, [this](double now) { Step(now); });
    }
    return engine_;
}

// Before an engine is found, the time of the last Step stands in. Through AttachedEngine this also
// registers the ticker, so scheduling an answer is enough to have it delivered.
double StandInAdNetworkSdk::Now() {
    Engine* e = AttachedEngine();
    return e ? e->clock().realTime() : lastNow_;
}

// A latency of 0.5 requested at real time 10 falls due at 10.5 and is answered in the first step
// that reaches it.
void StandInAdNetworkSdk::At(double delay, Work work) {
    schedule_.At(Now() + delay, std::move(work));
}

// Even without a delay the event waits for a step, so a handler is not entered from inside the
// call that caused it. Events queued at the same time keep their order.
void StandInAdNetworkSdk::Later(Raise raise) {
    At(0, [raise = std::move(raise)](std::vector<Raise>& raises) { raises.push_back(raise); });
}

void StandInAdNetworkSdk::Step(double realNow) {
    lastNow_ = realNow;
    schedule_.Step(realNow);
}

void StandInAdNetworkSdk::Call(const char* call, NetworkAdFormat format, const std::string& unit) {
    trace_->Emit("sdk_call",
                 {{"sdk", kSdk}, {"call", call}, {"format", NetworkAdFormatName(format)}, {"unit", unit}});
}

// Each unit walks its own list and then repeats the last entry: ["fail", "ok"] gives fail, ok, ok.
// The first unit to load uses units[0], the second units[1]; a unit beyond the end of `units` uses
// `loads`, still with its own index.
bool StandInAdNetworkSdk::NextLoadOutcome(NetworkAdFormat format, const std::string& unit) {
    const int f = static_cast<int>(format);
    const FormatScript& s = scripts_[f];
    // The size is read before the insertion, so the first unit gets position 0. A unit already
    // known keeps its position.
    auto [pos, added] = unitPosition_[f].try_emplace(unit, static_cast<int>(unitPosition_[f].size()));
    const std::vector<bool>& outcomes =
        pos->second < static_cast<int>(s.units.size()) ? s.units[pos->second] : s.loads;
    int& index = unitLoads_[f][unit];
    const bool ok = outcomes[std::min<size_t>(index, outcomes.size() - 1)];
    // Stops at the list's length, so the index stays bounded however many loads follow.
    if (static_cast<size_t>(index) < outcomes.size()) ++index;
    return ok;
}

// All units of a format share this one list and index, unlike loads. The last entry repeats here
// too.
bool StandInAdNetworkSdk::NextShowOutcome(NetworkAdFormat format) {
    const int f = static_cast<int>(format);
    const std::vector<bool>& outcomes = scripts_[f].shows;
    const bool ok = outcomes[std::min<size_t>(showIndex_[f], outcomes.size() - 1)];
    if (static_cast<size_t>(showIndex_[f]) < outcomes.size()) ++showIndex_[f];
    return ok;
}

// [SECTION] Start-up and loads

void StandInAdNetworkSdk::Initialize(std::function<void()> onInitComplete) {
    ++calls_;
    trace_->Emit("sdk_call", {{"sdk", kSdk}, {"call", "Initialize"}, {"completes", initCompletes}});
    // The call is then traced and nothing more: the handler does not run, and initialized_ stays
    // as it was.
    if (!initCompletes) return;
    // Set before the handler runs, so a load started from it is not refused as uninitialized.
    initialized_ = true;
    if (!onInitComplete) return;
    // Answered from a thread of the SDK's own, finished before this returns: runs stay repeatable.
    Background().CallApart(onInitComplete);
}

// `Ad` is the interface the completion receives and `Made` the class built for it. The request is
// traced and counted in any case, but without a completion or before initialization it takes no
// outcome from the script. Otherwise outcome, source and value are fixed at once, and the ad is
// made when the latency has passed.
template <class Ad, class Made>
void StandInAdNetworkSdk::Load(NetworkAdFormat format, const std::string& unit,
                               LoadCompletion<Ad> completion) {
    Call("Load", format, unit);
    ++loadRequests_[static_cast<int>(format)];
    if (!completion) return;
    if (!initialized_) {
        Later([completion] { completion(nullptr, AdNetworkError{0, "The SDK is not initialized."}); });
        return;
    }
    const bool ok = NextLoadOutcome(format, unit);
    const FormatScript& s = script(format);
    const ResponseInfo info{s.adSource};
    const AdValue value{s.valueMicros, s.currency};
    At(s.latency, [this, format, unit, ok, info, value, completion](std::vector<Raise>& raises) {
        if (!ok) {
            raises.push_back([completion] { completion(nullptr, AdNetworkError{3, "No fill."}); });
            return;
        }
        // make_shared is required, since ShowAd calls shared_from_this. The raise holds the ad
        // until the completion has received it.
        std::shared_ptr<Ad> ad = std::make_shared<Made>(this, format, unit, info, value);
        raises.push_back([completion, ad] { completion(ad, std::nullopt); });
    });
}

// The contents of the AdRequest are ignored, here and in the other loads; unit and script decide
// the outcome.
void StandInAdNetworkSdk::LoadRewardedAd(const std::string& unit, const AdRequest&,
                                         LoadCompletion<NetworkRewardedAd> completion) {
    Load<NetworkRewardedAd, RewardedAd>(NetworkAdFormat::Rewarded, unit, std::move(completion));
}

void StandInAdNetworkSdk::LoadInterstitialAd(const std::string& unit, const AdRequest&,
                                             LoadCompletion<NetworkInterstitialAd> completion) {
    Load<NetworkInterstitialAd, InterstitialAd>(NetworkAdFormat::Interstitial, unit, std::move(completion));
}

void StandInAdNetworkSdk::LoadAppOpenAd(const std::string& unit, const AdRequest&,
                                        LoadCompletion<NetworkAppOpenAd> completion) {
    Load<NetworkAppOpenAd, AppOpenAd>(NetworkAdFormat::AppOpen, unit, std::move(completion));
}

std::shared_ptr<NetworkBannerView> StandInAdNetworkSdk::CreateBannerView(const std::string& unit,
                                                                         BannerPosition position) {
    Call("CreateBannerView", NetworkAdFormat::Banner, unit);
    // The view requests nothing until LoadAd is called. It must be held by a shared_ptr, because
    // LoadAd calls shared_from_this.
    return std::make_shared<BannerView>(this, unit, position);
}

}  // namespace pf
