#include "platform/services/StandInMediationSdk.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/AdOverlay.h"

namespace pf {

namespace {

constexpr const char* kSdk = "mediation";
// Longest "loads" or "shows" list that ReadOutcomes accepts.
constexpr size_t kMaxScript = 1000;
// Answers that fall due in one step; more wait for the next frame (a script cannot spin the SDK).

const char* kConfigKeys[kAdFormatCount] = {"interstitial", "rewarded", "banner", "mrec", "appOpen"};

// False means a value was present but refused. A missing key returns true with `out` untouched, so
// true does not prove that anything was read.
bool ReadSeconds(const nlohmann::json& j, const char* key, double& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // The type test has to come first: get<double>() throws on a JSON string or object, and a
    // wrong setting must end in a warning, not an exception.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
        it->get<double>() > 3600) {
        Log::Warning("Mediation stand-in: " + where + "." + key + " must be seconds from 0 to 3600; ignored");
        return false;
    }
    out = it->get<double>();
    return true;
}

// Replaces the list as a whole or not at all: entries gather in `read`, so ["ok", "maybe"] leaves
// the old script intact. An empty list is refused because NextOutcome indexes with size() - 1.
void ReadOutcomes(const nlohmann::json& j, const char* key, std::vector<bool>& out,
                  const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::vector<bool> read;
    bool good = it->is_array() && !it->empty() && it->size() <= kMaxScript;
    if (good)
        for (auto& v : *it) {
            if (v == "ok") {
                read.push_back(true);
            } else if (v == "fail") {
                read.push_back(false);
            } else {
                good = false;
                break;
            }
        }
    if (!good) {
        Log::Warning("Mediation stand-in: " + where + "." + key +
                     " must be a list of \"ok\" and \"fail\" (1 to 1000 entries); ignored");
        return;
    }
    out = std::move(read);
}

// Each member is checked on its own, so one wrong value is skipped while its neighbours still take
// effect.
void ReadFormat(const nlohmann::json& j, StandInMediationSdk::FormatScript& s, const std::string& where) {
    if (!j.is_object()) {
        Log::Warning("Mediation stand-in: " + where + " must be an object; ignored");
        return;
    }
    ReadOutcomes(j, "loads", s.loads, where);
    ReadOutcomes(j, "shows", s.shows, where);
    ReadSeconds(j, "latency", s.latency, where);
    ReadSeconds(j, "closeAfter", s.closeAfter, where);
    ReadSeconds(j, "watchSeconds", s.watchSeconds, where);
    double refresh = s.refreshSeconds;
    // Intervals under a second are raised to 1, so 0.2 becomes 1.0; this keeps a view whose loads
    // fail from retrying without pause. With the key missing, `refresh` still holds the current
    // value, which passes through the same floor.
    if (ReadSeconds(j, "refreshSeconds", refresh, where)) s.refreshSeconds = std::max(refresh, 1.0);
    if (auto it = j.find("rewardEvents"); it != j.end()) {
        // Only a JSON integer counts: 2 is taken, 2.0 is refused.
        if (it->is_number_integer() && *it >= 0 && *it <= 10)
            s.rewardEvents = *it;
        else
            Log::Warning("Mediation stand-in: " + where + ".rewardEvents must be 0 to 10; ignored");
    }
    if (auto it = j.find("revenue"); it != j.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && *it >= 0 && *it <= 1000)
            s.revenue = *it;
        else
            Log::Warning("Mediation stand-in: " + where +
                         ".revenue must be US dollars from 0 to 1000; ignored");
    }
    if (auto it = j.find("network"); it != j.end()) {
        // size() counts bytes, so a name with non-ASCII letters reaches the limit of 64 sooner.
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 64)
            s.network = *it;
        else
            Log::Warning("Mediation stand-in: " + where +
                         ".network must be a name of 1 to 64 characters; ignored");
    }
}

}  // namespace

// trace_ refers to the owner's pointer, not to a copy of it, so a trace put there later is used
// from the next call on. It must point to a trace before any SDK call is made.
StandInMediationSdk::StandInMediationSdk(Trace*& trace) : trace_(trace) {
    script(AdFormat::Interstitial).watchSeconds = 0;
    script(AdFormat::AppOpen).watchSeconds = 0;
}

StandInMediationSdk::~StandInMediationSdk() = default;

void StandInMediationSdk::Configure(const nlohmann::json& config) {
    if (!config.is_object()) {
        Log::Warning("Mediation stand-in: settings must be an object; ignored");
        return;
    }
    if (auto it = config.find("initCompletes"); it != config.end()) {
        if (it->is_boolean())
            initCompletes = *it;
        else
            Log::Warning("Mediation stand-in: initCompletes must be true or false; ignored");
    }
    ReadSeconds(config, "initLatency", initLatency, "mediation");
    for (int f = 0; f < kAdFormatCount; ++f) {
        auto it = config.find(kConfigKeys[f]);
        if (it == config.end()) continue;
        ReadFormat(*it, scripts_[f], std::string("mediation.") + kConfigKeys[f]);
        // Both scripts restart whenever the format's key is present, even if only "latency" was
        // given. Loads already under way keep the outcome they drew when they were requested.
        loadIndex_[f] = 0;
        showIndex_[f] = 0;
    }
    for (auto& [key, value] : config.items()) {
        bool known = key == "initCompletes" || key == "initLatency";
        for (const char* k : kConfigKeys) known = known || key == k;
        if (!known) Log::Warning("Mediation stand-in: \"" + key + "\" is no setting; ignored");
    }
}

// [SECTION] Time and threads

Engine* StandInMediationSdk::AttachedEngine() {
    if (!engine_) engine_ = Engine::Current();
    if (!engine_) return nullptr;
    // The overlay runs this stand-in's step; a new overlay (the old one destroyed) is asked again.
    AdOverlay& overlay = AdOverlay::Get(*engine_);
    // Every At() comes through here by way of Now(), so without this comparison each scheduled
    // answer would add one more ticker and Step would run several times a frame.
    if (&overlay != tickingOverlay_) {
        tickingOverlay_ = &overlay;
        overlay.AddTicker(alive_, [this](double now) { Step(now); });
    }
    return engine_;
}

// Without an engine, time stands at the last Step, or at 0 before the first one. Work queued that
// early is therefore due at its bare delay, for example 0 + 0.5.
double StandInMediationSdk::Now() {
    Engine* e = AttachedEngine();
    return e ? e->clock().realTime() : lastNow_;
}

void StandInMediationSdk::At(double delay, Work work) {
    schedule_.At(Now() + delay, std::move(work));
}

void StandInMediationSdk::Step(double realNow) {
    // Stored before the schedule runs, so that work which queues more work without an engine
    // counts from this step's time and not from the previous one.
    lastNow_ = realNow;
    schedule_.Step(realNow);
}

void StandInMediationSdk::Call(const char* call, AdFormat format, const std::string& unit) {
    trace_->Emit("sdk_call",
                 {{"sdk", kSdk}, {"call", call}, {"format", AdFormatName(format)}, {"unit", unit}});
}

// Reads the script at the moment of the call. Events carry the copy made then, so a later
// Configure does not alter the revenue or network of an event already queued.
AdInfo StandInMediationSdk::Info(AdFormat format, const std::string& unit,
                                 const std::string& placement) const {
    const FormatScript& s = scripts_[static_cast<int>(format)];
    return {unit, AdFormatLabel(format), s.network, placement, s.revenue};
}

// Each call uses up one entry, shared by all units of the format. With loads {fail, ok}, index 0
// gives fail, 1 gives ok, and then index stays at 2, where min(2, 1) picks the last entry again.
// The list must not be empty, which also binds code that edits script() directly.
bool StandInMediationSdk::NextOutcome(AdFormat format, bool load) {
    const int f = static_cast<int>(format);
    const std::vector<bool>& outcomes = load ? scripts_[f].loads : scripts_[f].shows;
    int& index = load ? loadIndex_[f] : showIndex_[f];
    bool ok = outcomes[std::min<size_t>(index, outcomes.size() - 1)];
    if (static_cast<size_t>(index) < outcomes.size()) ++index;
    return ok;
}

// [SECTION] Start-up

void StandInMediationSdk::SetSdkKey(const std::string& key) {
    // The trace gets the key's length, not the key itself.
    trace_->Emit("sdk_call", {{"sdk", kSdk}, {"call", "SetSdkKey"}, {"length", key.size()}});
    sdkKey_ = key;
}

void StandInMediationSdk::SetUserId(const std::string& userId) {
    trace_->Emit("sdk_call", {{"sdk", kSdk}, {"call", "SetUserId"}, {"user", userId}});
    userId_ = userId;
}

void StandInMediationSdk::InitializeSdk() {
    trace_->Emit("sdk_call", {{"sdk", kSdk}, {"call", "InitializeSdk"}, {"completes", initCompletes}});
    // Repeated calls are traced but start nothing. With initCompletes off, no flag is set either,
    // so a later call can still start the SDK once it is switched on.
    if (initialized_ || initializing_ || !initCompletes) return;
    initializing_ = true;
    At(initLatency, [this](std::vector<Raise>& raises) {
        initializing_ = false;
        initialized_ = true;
        raises.push_back([this] { initialized.Raise(SdkConfiguration{"US"}); });
    });
}

// [SECTION] Full-screen formats

int StandInMediationSdk::pendingLoads(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return it == units_.end() ? 0 : it->second.pending;
}

// Requests are not merged: two loads of one unit draw two outcomes and make `pending` 2, but
// `ready` is a flag, so together they still give a single show.
void StandInMediationSdk::Load(AdFormat format, const std::string& unit) {
    Call("Load", format, unit);
    ++loadRequests_[static_cast<int>(format)];
    // A load before start-up is counted as a request but draws no script entry and does not become
    // pending; it just fails with -1.
    if (!initialized_) {
        At(0, [this, format, unit](std::vector<Raise>& raises) {
            raises.push_back([this, format, unit] {
                Events(format).loadFailed.Raise(unit, AdError{-1, "SDK not initialized"});
            });
        });
        return;
    }
    ++units_[{static_cast<int>(format), unit}].pending;
    // Drawn at the request and not at the answer, so outcomes follow the order of the calls even
    // if the latency changes in between.
    const bool ok = NextOutcome(format, true);
    At(script(format).latency, [this, format, unit, ok](std::vector<Raise>& raises) {
        FullScreenUnit& u = units_[{static_cast<int>(format), unit}];
        --u.pending;
        if (ok) {
            u.ready = true;
            AdInfo info = Info(format, unit);
            raises.push_back([this, format, unit, info] { Events(format).loaded.Raise(unit, info); });
        } else {
            // `ready` is left alone, so an ad loaded earlier can still be shown after a failed
            // load.
            raises.push_back([this, format, unit] {
                Events(format).loadFailed.Raise(unit, AdError{204, "No fill"});
            });
        }
    });
}

bool StandInMediationSdk::IsReady(AdFormat format, const std::string& unit) const {
    auto it = units_.find({static_cast<int>(format), unit});
    return initialized_ && it != units_.end() && it->second.ready;
}

// The order of the checks decides what a refusal costs. With no ad ready (-24), or another one on
// screen or no engine (-23), nothing is used up and a ready ad stays ready. A failure from the
// script (-4205) comes after `ready` is cleared, so that ad is spent and needs a new Load.
void StandInMediationSdk::Show(AdFormat format, const std::string& unit, const std::string& placement,
                               const std::string& /*customData*/) {
    Call("Show", format, unit);
    auto fail = [this, format, unit, placement](int code, const char* message) {
        AdInfo info = Info(format, unit, placement);
        At(0, [this, format, unit, info, code, message](std::vector<Raise>& raises) {
            raises.push_back([this, format, unit, info, code, message] {
                Events(format).displayFailed.Raise(unit, AdError{code, message}, info);
            });
        });
    };
    Engine* engine = AttachedEngine();
    if (!IsReady(format, unit)) return fail(-24, "No ad ready to show");
    if (!engine || AdOverlay::Get(*engine).fullScreenShowing()) return fail(-23, "Another ad is showing");
    units_[{static_cast<int>(format), unit}].ready = false;  // an ad is shown once
    if (!NextOutcome(format, false)) return fail(-4205, "Ad display failed");
    ShowFullScreen(format, unit, placement);
}

void StandInMediationSdk::ShowFullScreen(AdFormat format, const std::string& unit,
                                         const std::string& placement) {
    const FormatScript& s = script(format);
    const AdInfo info = Info(format, unit, placement);
    // Overlay callbacks do not raise events directly; they pass them through the schedule, so that
    // listeners get them the same way as load answers.
    auto later = [this](Raise raise) {
        At(0, [raise = std::move(raise)](std::vector<Raise>& raises) { raises.push_back(raise); });
    };
    // The overlay may keep the card longer than this object lives, so each callback checks this
    // before it touches `this`.
    std::weak_ptr<int> alive = alive_;
    AdOverlay::FullScreenAd ad;
    ad.sdk = kSdk;
    ad.format = format;
    ad.unit = unit;
    ad.network = s.network;
    ad.closeAfter = s.closeAfter;
    ad.watchSeconds = format == AdFormat::Rewarded ? std::max(s.watchSeconds, 0.0) : 0;
    // Copied now, so a Configure while the ad runs does not change what it pays. 2 raises the
    // event twice in a row, 0 pays nothing even for an ad watched to its end.
    const int rewards = s.rewardEvents;
    ad.onWatched = [this, alive, later, format, unit, info, rewards] {
        if (alive.expired()) return;
        later([this, format, unit, info, rewards] {
            for (int i = 0; i < rewards; ++i)
                Events(format).rewardReceived.Raise(unit, AdReward{"coins", 1}, info);
        });
    };
    ad.onClicked = [this, alive, later, format, unit, info] {
        if (!alive.expired()) later([this, format, unit, info] { Events(format).clicked.Raise(unit, info); });
    };
    ad.onClosed = [this, alive, later, format, unit, info](bool) {
        if (!alive.expired()) later([this, format, unit, info] { Events(format).hidden.Raise(unit, info); });
    };
    // engine_ is not null here: Show has already returned if there was no engine.
    AdOverlay::Get(*engine_).ShowFullScreen(std::move(ad));
    // Both events sit in one Raise, which fixes their order: displayed first, then revenuePaid.
    later([this, format, unit, info] {
        Events(format).displayed.Raise(unit, info);
        Events(format).revenuePaid.Raise(unit, info);
    });
}

// [SECTION] Ad views

void StandInMediationSdk::CreateView(AdFormat format, const std::string& unit, AdViewPosition position) {
    Call("CreateView", format, unit);
    View& v = views_[unit];
    v.format = format;
    v.position = position;
    v.autoRefresh = format == AdFormat::Banner;  // banners refresh by themselves; MRECs once asked to
    LoadView(unit);
}

void StandInMediationSdk::SetViewBackgroundColor(const std::string& unit, Color color) {
    auto it = views_.find(unit);
    Call("SetViewBackgroundColor", it == views_.end() ? AdFormat::Banner : it->second.format, unit);
    if (it == views_.end()) return;
    it->second.background = color;
    // Does nothing while the view is hidden; the stored colour is then used by the next ShowView.
    DrawView(unit);
}

void StandInMediationSdk::StartViewAutoRefresh(const std::string& unit) {
    auto it = views_.find(unit);
    Call("StartViewAutoRefresh", it == views_.end() ? AdFormat::MRec : it->second.format, unit);
    if (it == views_.end()) return;
    // Starts no timer of its own. The flag is read when a load is answered and when the view is
    // shown, and the reload is scheduled there.
    it->second.autoRefresh = true;
}

// One load at a time per view; a call during a load is dropped. With the default times, a view
// created at 0 s, before the SDK has started, fails at 1.5 s, retries at 31.5 s and can be filled
// at 33 s.
void StandInMediationSdk::LoadView(const std::string& unit) {
    View& v = views_[unit];
    if (v.loading) return;
    v.loading = true;
    ++loadRequests_[static_cast<int>(v.format)];
    // Before start-up, && stops short of NextOutcome, so the failed attempt does not use up a
    // script entry.
    const bool ok = initialized_ && NextOutcome(v.format, true);
    const AdFormat format = v.format;
    At(script(format).latency, [this, unit, ok, format](std::vector<Raise>& raises) {
        View& view = views_[unit];
        view.loading = false;
        AdInfo info = Info(format, unit);
        if (ok) {
            view.filled = true;
            raises.push_back([this, format, unit, info] { Events(format).loaded.Raise(unit, info); });
            // An impression needs a visible view. An ad that loads while hidden is paid for by
            // ShowView instead.
            if (view.shown)
                raises.push_back(
                    [this, format, unit, info] { Events(format).revenuePaid.Raise(unit, info); });
            DrawView(unit);
        } else {
            raises.push_back([this, format, unit] {
                Events(format).loadFailed.Raise(unit, AdError{204, "No fill"});
            });
        }
        // A failed load is tried again; a loaded view refreshes while it is on screen.
        if (!ok || (view.shown && view.autoRefresh)) {
            // Raising the number cancels every earlier timer of this view: one holding 4 finds 5
            // when it fires and does nothing. This leaves a single reload chain however often the
            // view is loaded or shown.
            const uint64_t generation = ++view.generation;
            At(script(format).refreshSeconds, [this, unit, generation](std::vector<Raise>&) {
                // `shown` is not tested, because a failed load is retried for a hidden view too.
                if (views_[unit].generation == generation) LoadView(unit);
            });
        }
    });
}

// Hands the overlay a complete description each time, so callers must update the View first and
// draw afterwards. A view that is not shown is left undrawn.
void StandInMediationSdk::DrawView(const std::string& unit) {
    View& v = views_[unit];
    if (!v.shown || !engine_) return;
    AdOverlay::AdView view;
    view.sdk = kSdk;
    view.format = v.format;
    view.unit = unit;
    view.network = script(v.format).network;
    view.background = v.background;
    view.filled = v.filled;
    std::weak_ptr<int> alive = alive_;
    const AdFormat format = v.format;
    view.onClicked = [this, alive, format, unit] {
        if (alive.expired()) return;
        AdInfo info = Info(format, unit);
        At(0, [this, format, unit, info](std::vector<Raise>& raises) {
            raises.push_back([this, format, unit, info] { Events(format).clicked.Raise(unit, info); });
        });
    };
    AdOverlay::Get(*engine_).ShowView(v.position, std::move(view));
}

void StandInMediationSdk::ShowView(const std::string& unit) {
    auto it = views_.find(unit);
    Call("ShowView", it == views_.end() ? AdFormat::Banner : it->second.format, unit);
    // With no engine the view is not marked as shown, so ShowView has to be called again once
    // there is one.
    if (it == views_.end() || !AttachedEngine()) return;
    View& v = it->second;
    // Keeps a second call from paying for the same impression twice. Hiding and showing the view
    // again does count as a new one.
    if (v.shown) return;
    v.shown = true;
    DrawView(unit);
    const AdFormat format = v.format;
    if (v.filled) {
        AdInfo info = Info(format, unit);
        At(0, [this, format, unit, info](std::vector<Raise>& raises) {
            raises.push_back([this, format, unit, info] { Events(format).revenuePaid.Raise(unit, info); });
        });
        if (v.autoRefresh) {
            // Starts the interval afresh and drops a timer left from before the view was hidden:
            // shown again at 20 s with 30 s between refreshes, it reloads at 50 s.
            const uint64_t generation = ++v.generation;
            At(script(format).refreshSeconds, [this, unit, generation](std::vector<Raise>&) {
                if (views_[unit].generation == generation && views_[unit].shown) LoadView(unit);
            });
        }
    }
}

// The view keeps its ad and its settings, so the next ShowView can draw it at once without a new
// load.
void StandInMediationSdk::HideView(const std::string& unit) {
    auto it = views_.find(unit);
    Call("HideView", it == views_.end() ? AdFormat::Banner : it->second.format, unit);
    if (it == views_.end() || !it->second.shown) return;
    it->second.shown = false;
    if (engine_)
        if (AdOverlay* overlay = AdOverlay::Find(*engine_)) overlay->HideView(it->second.position);
}

}  // namespace pf
