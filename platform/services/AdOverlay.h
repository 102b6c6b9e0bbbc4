// What the ad SDK stand-ins put on screen: one full-screen ad card at a time (a "Sample Ad" with a close
// control that appears after a few seconds, and a count of the seconds left to watch when there is a
// reward), a banner view at the bottom centre and an MREC view at the top centre. The overlay lies on an
// object that survives screen loads, above every screen, so an ad stays up while the game behind it
// reloads; what it covers cannot be tapped or clicked. Each stand-in also gets its per-frame step here,
// with the real time, so its answers come at frames that a script can count.
// One per engine, made on first use. Main thread only; the callbacks run on the main thread, inside the
// overlay's frame step or inside the click of one of its controls.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/services/MediationSdk.h"

namespace pf {

class Engine;
class GameObject;
class Text;

class AdOverlay : public Component {
  public:
    static constexpr int kSortingOrder = 1000;

    struct FullScreenAd {
        std::string sdk;  // who shows it, for the trace ("mediation", "adNetwork")
        AdFormat format = AdFormat::Interstitial;
        std::string unit;
        std::string network;              // shown on the card
        double closeAfter = 3;            // real seconds until the close control appears
        double watchSeconds = 0;          // real seconds to the end of the ad; 0: nothing to watch for
        std::function<void()> onWatched;  // once, when watchSeconds have passed
        std::function<void()> onClicked;  // the player tapped the ad
        std::function<void(bool watched)> onClosed;
    };
    struct AdView {
        std::string sdk;
        AdFormat format = AdFormat::Banner;
        std::string unit;
        std::string network;
        Color background{0, 0, 0, 0};
        bool filled = false;  // an ad is loaded; else only the background shows
        std::function<void()> onClicked;
    };

    // The overlay of `engine`, made (on a new object that survives loads) when there is none yet.
    static AdOverlay& Get(Engine& engine);
    static AdOverlay* Find(Engine& engine);

    void Awake() override;
    void Update() override;

    // False (and nothing changes) while another full-screen ad is up.
    bool ShowFullScreen(FullScreenAd ad);
    bool fullScreenShowing() const { return full_.has; }
    const std::string& fullScreenUnit() const { return full_.ad.unit; }
    // As the player's close: the card goes, onClosed runs. Does nothing while no card is up.
    void CloseFullScreen();
    // The close control, as the player taps it; refused until it has appeared.
    bool closeVisible() const;

    // Places (or replaces) the view at its position, or takes it away.
    void ShowView(AdViewPosition position, AdView view);
    void HideView(AdViewPosition position);
    bool viewShowing(AdViewPosition position) const;

    // The stand-ins' per-frame steps, with the real time in seconds. The step is dropped once `alive`
    // has expired (its stand-in is gone).
    void AddTicker(std::weak_ptr<void> alive, std::function<void(double realNow)> step);

  private:
    struct Slot {
        GameObject* root = nullptr;
        Text* line = nullptr;
        bool shown = false;
        AdView view;
    };
    void Build();
    void BuildViews();
    Slot& SlotAt(AdViewPosition position) { return position == AdViewPosition::TopCenter ? mrec_ : banner_; }
    const Slot& SlotAt(AdViewPosition position) const {
        return position == AdViewPosition::TopCenter ? mrec_ : banner_;
    }
    void RefreshFullScreen(double now);
    void Emit(const std::string& event, nlohmann::json fields) const;

    struct Full {
        bool has = false;
        bool watched = false;
        bool closeShown = false;
        bool focusTaken = false;  // the ad's screen has the focus (from the frame after the show)
        double start = 0;
        FullScreenAd ad;
    } full_;
    GameObject* fullRoot_ = nullptr;
    GameObject* closeButton_ = nullptr;
    Text* formatText_ = nullptr;
    Text* networkText_ = nullptr;
    Text* timerText_ = nullptr;
    Slot banner_, mrec_;
    struct Ticker {
        std::weak_ptr<void> alive;
        std::function<void(double)> step;
    };
    std::vector<Ticker> tickers_;
};

}  // namespace pf
