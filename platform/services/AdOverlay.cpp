/*
 * Puts sample ads over the game and runs them from show to close. Get makes the overlay on first
 * use, ShowFullScreen and ShowView fill it, and Update moves it on once a frame. The one
 * full-screen card keeps its state in full_, while the two views have slots of their own and can
 * stay up under it. Update first hands the focus to a new card, then advances its timers, then
 * runs the tickers. CloseFullScreen releases the clock and gives back the focus before it tells
 * the ad's owner.
 */
#include "platform/services/AdOverlay.h"

#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/OverlayBuilder.h"

namespace pf {

namespace {

using overlay::Control;
using overlay::kWhite;
using overlay::Label;
using overlay::Picture;

constexpr Color kInk{0.2f, 0.13f, 0.07f, 1};
constexpr Color kShade{0.03f, 0.03f, 0.05f, 0.92f};
constexpr Color kMuted{0.45f, 0.36f, 0.27f, 1};

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MRec:
            return "MREC";
        case AdFormat::AppOpen:
            return "App open";
    }
    return "";
}

// Must agree with SlotAt, which also sends every position but TopCenter to the bottom slot, and
// with the object names given in BuildViews.
const char* SlotPanel(AdViewPosition position) {
    return position == AdViewPosition::TopCenter ? "AdMrec" : "AdBanner";
}

}  // namespace

AdOverlay* AdOverlay::Find(Engine& engine) {
    return engine.FindObjectOfType<AdOverlay>();
}

AdOverlay& AdOverlay::Get(Engine& engine) {
    if (AdOverlay* found = Find(engine)) return *found;
    GameObject& root = engine.CreateObject("AdOverlay");
    engine.DontDestroyOnLoad(root);
    // The canvas goes on first: the overlay's Awake builds its pictures under this same object.
    root.AddComponent<Canvas>(kSortingOrder);
    return root.AddComponent<AdOverlay>();
}

void AdOverlay::Awake() {
    // fullRoot_ doubles as the "already built" mark. ShowFullScreen and ShowView test it too, so
    // the objects are made once, whichever of the three runs first.
    if (!fullRoot_) Build();
}

void AdOverlay::Build() {
    // The views first: a full-screen ad lies over them.
    BuildViews();
    GameObject& root = gameObject();
    GameObject& full = Picture(root, "AdFullScreen", 360, 640, 720, 1280, "white", kShade, true).gameObject();
    fullRoot_ = &full;
    Picture(full, "AdCard", 360, 640, 600, 900, "panel");
    Label(full, "AdSampleText", "Sample Ad", 360, 300, 520, 90, 72, kInk);
    formatText_ = &Label(full, "AdFormatText", "", 360, 385, 520, 50, 36, kMuted);
    Picture(full, "AdArt", 360, 600, 260, 260, "star");
    networkText_ = &Label(full, "AdNetworkText", "", 360, 790, 520, 50, 32, kMuted);
    timerText_ = &Label(full, "AdTimerText", "", 360, 860, 520, 50, 34, kInk);
    // The tap only calls onClicked; the card stays up unless that callback closes it.
    Control(full, "AdCardButton", "Learn More", 360, 980, 320, 100, "button_blue", [this] {
        if (full_.has && full_.ad.onClicked) full_.ad.onClicked();
    });
    // The card spans x 60 to 660 and y 190 to 1090, so this control, at 575 to 655 by 205 to 285,
    // lies inside its top right corner.
    closeButton_ = &Control(full, "AdCloseButton", "X", 615, 245, 80, 80, "button_red", [this] {
                        CloseFullScreen();
                    }).gameObject();
    closeButton_->SetActive(false);
    full.SetActive(false);
}

void AdOverlay::BuildViews() {
    GameObject& root = gameObject();
    auto make = [&](Slot& slot, const std::string& name, float y, float w, float h) {
        Image& bg = Picture(root, name, 360, y, w, h, "white", kWhite, true);
        slot.root = &bg.gameObject();
        // The handler refers to the slot, a member of this component, and reads the view at the
        // moment of the click. ShowView can therefore replace the view without adding a listener
        // again. An unfilled view ignores clicks.
        slot.root->AddComponent<Button>().AddListener([&slot] {
            if (slot.view.filled && slot.view.onClicked) slot.view.onClicked();
        });
        slot.line = &Label(*slot.root, name + "Text", "", 360, y, w - 20, h - 10, h > 120 ? 34 : 26, kInk);
        slot.root->SetActive(false);
    };
    // The banner covers y 1200 to 1280, down to the layout's bottom edge, and gets the 26 point
    // text; the MREC covers y 10 to 360 and gets 34.
    make(banner_, "AdBanner", 1240, 600, 80);
    make(mrec_, "AdMrec", 185, 420, 350);
}

void AdOverlay::Emit(const std::string& event, nlohmann::json fields) const {
    engine().services().trace->Emit(event, std::move(fields));
}

bool AdOverlay::ShowFullScreen(FullScreenAd ad) {
    if (full_.has) return false;
    if (!fullRoot_) Build();
    // Clears the flags of the ad before, so closeShown, watched and focusTaken all start false for
    // this one.
    full_ = {};
    full_.has = true;
    full_.start = engine().clock().realTime();
    full_.ad = std::move(ad);
    formatText_->text = Title(full_.ad.format);
    networkText_->text = "Ad by " + full_.ad.network;
    closeButton_->SetActive(false);
    fullRoot_->SetActive(true);
    engine().clock().SetHeld(true);  // the level's countdown does not run under the ad
    // Elapsed time is 0 here, which sets the timer text before the first frame step; with
    // closeAfter 0 the close control appears in this very call.
    RefreshFullScreen(full_.start);
    Emit("panel_shown", {{"panel", "AdFullScreen"},
                         {"sdk", full_.ad.sdk},
                         {"format", AdFormatName(full_.ad.format)},
                         {"unit", full_.ad.unit},
                         {"network", full_.ad.network}});
    return true;
}

bool AdOverlay::closeVisible() const {
    return full_.has && full_.closeShown;
}

void AdOverlay::CloseFullScreen() {
    if (!full_.has) return;
    // The state is moved out and cleared before anything is raised or called, so the focus
    // listeners and onClosed find no card up and onClosed may show the next ad at once.
    Full was = std::move(full_);
    full_ = {};
    fullRoot_->SetActive(false);
    closeButton_->SetActive(false);
    engine().clock().SetHeld(false);
    Emit("panel_hidden", {{"panel", "AdFullScreen"},
                          {"sdk", was.ad.sdk},
                          {"format", AdFormatName(was.ad.format)},
                          {"watched", was.watched}});
    // Raised only to match an earlier loss: an ad closed before its first Update never took the
    // focus, so the game hears of neither change.
    if (was.focusTaken) engine().services().lifecycle.focusChanged.Raise(true);
    if (was.ad.onClosed) was.ad.onClosed(was.watched);
}

void AdOverlay::RefreshFullScreen(double now) {
    if (!full_.has) return;
    const double elapsed = now - full_.start;
    // The close control and the reward run on separate limits. With closeAfter 3 and watchSeconds
    // 5, a close at 4 seconds reports watched as false.
    if (!full_.closeShown && elapsed >= full_.ad.closeAfter) {
        full_.closeShown = true;
        closeButton_->SetActive(true);
        Emit("ad_close_shown", {{"sdk", full_.ad.sdk}, {"format", AdFormatName(full_.ad.format)}});
    }
    // Without a reward there is no count: the text asks for patience until the close control is
    // there, then goes blank.
    if (full_.ad.watchSeconds <= 0) {
        timerText_->text = full_.closeShown ? "" : "You can close this ad soon";
        return;
    }
    if (!full_.watched && elapsed >= full_.ad.watchSeconds) {
        // Set before the callback, so a close made from inside onWatched already passes true to
        // onClosed.
        full_.watched = true;
        Emit("ad_watched", {{"sdk", full_.ad.sdk}, {"format", AdFormatName(full_.ad.format)}});
        if (full_.ad.onWatched) full_.ad.onWatched();
    }
    if (!full_.has) return;  // the callback may have closed it
    // Rounded up, so the count does not reach 0 early: with watchSeconds 5 and 3.2 seconds
    // elapsed, 1.8 remain and the text says 2.
    int left = static_cast<int>(std::ceil(full_.ad.watchSeconds - elapsed));
    timerText_->text = full_.watched ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
}

void AdOverlay::ShowView(AdViewPosition position, AdView view) {
    if (!fullRoot_) Build();
    Slot& slot = SlotAt(position);
    // Replacing a view that is already up changes its look and callbacks but emits no second
    // "panel_shown", so shown and hidden stay paired in the trace.
    const bool wasShown = slot.shown;
    slot.view = std::move(view);
    slot.shown = true;
    Image* bg = slot.root->GetComponent<Image>();
    if (slot.view.filled) {
        bg->sprite = "panel";
        bg->color = kWhite;
        slot.line->text = "Sample Ad  -  " + slot.view.network;
    } else {
        bg->sprite = "white";
        bg->color = slot.view.background;
        slot.line->text = "";
    }
    slot.root->SetActive(true);
    if (!wasShown)
        Emit("panel_shown", {{"panel", SlotPanel(position)},
                             {"sdk", slot.view.sdk},
                             {"format", AdFormatName(slot.view.format)},
                             {"unit", slot.view.unit},
                             {"filled", slot.view.filled}});
}

void AdOverlay::HideView(AdViewPosition position) {
    Slot& slot = SlotAt(position);
    if (!slot.shown) return;
    // Only the flag and the object change; slot.view keeps its contents, which the trace line
    // below still reads.
    slot.shown = false;
    slot.root->SetActive(false);
    Emit("panel_hidden", {{"panel", SlotPanel(position)}, {"sdk", slot.view.sdk}});
}

bool AdOverlay::viewShowing(AdViewPosition position) const {
    return SlotAt(position).shown;
}

void AdOverlay::AddTicker(std::weak_ptr<void> alive, std::function<void(double)> step) {
    tickers_.push_back({std::move(alive), std::move(step)});
}

void AdOverlay::Update() {
    const double now = engine().clock().realTime();
    // The ad's own screen takes the focus from the game once it is up, as a phone's does: after the step
    // that asked for the ad has run to its end.
    if (full_.has && !full_.focusTaken) {
        // Marked before the listeners run, so a close from one of them still raises the matching
        // return of focus.
        full_.focusTaken = true;
        engine().services().lifecycle.focusChanged.Raise(false);
    }
    RefreshFullScreen(now);
    // An `alive` that was empty from the start counts as expired too, so such a step is dropped
    // without running.
    std::erase_if(tickers_, [](const Ticker& t) { return t.alive.expired(); });
    // A step may add a ticker: walk a copy.
    auto steps = tickers_;
    // Tested again for each step, because an earlier one in this walk may have released a later
    // one's owner. A ticker added during the walk first runs in the next frame.
    for (auto& t : steps)
        if (!t.alive.expired()) t.step(now);
}

}  // namespace pf
