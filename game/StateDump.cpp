/*
 * Takes a snapshot of the running game as one JSON object. DumpState goes from what exists on any
 * screen (flags, ads, the saved record, tuning) to what depends on the moment: the clock, the UI,
 * the level, the moves and the board. A part whose source object is absent is left out, so a
 * reader must test for a key before using it. DumpUi and ScrewIn supply the UI part and the screw
 * found in a hole, and R rounds coordinates and angles. The ordered JSON type keeps keys in the
 * order they are written here, so moving a line changes the text of a dump.
 */
#include "game/StateDump.h"

#include <cmath>

#include "ads/AdmobAdsManager.h"
#include "ads/MaxAdsManager.h"
#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "levels/GameManager.h"
#include "platform/scene/Engine.h"
#include "screens/TipLine.h"
#include "screens/UIManager.h"
#include "startup/Data.h"
#include "startup/FirebaseRemote.h"
#include "state/GameConstants.h"

namespace {
// Poses are written to 1e-4 so that dumps compare as text; determinism itself is bit-exact.
double R(double v) {
    // Scaled up, rounded to a whole number and scaled back: 1.23456 becomes 12345.6, then 12346,
    // then 1.2346. Halves round away from zero.
    return std::round(v * 10000.0) / 10000.0;
}

// Widgets may be missing: a null text gives "", and a null undo button gives undoUsable false. A
// missing widget therefore looks the same as an empty or disabled one.
nlohmann::ordered_json DumpUi(const UIManager& ui) {
    using J = nlohmann::ordered_json;
    // Made an array explicitly: a default J is null, so with no panel shown the dump would say
    // null instead of [].
    J panels = J::array();
    // Names keep the order of Panels(), not the order in which the panels were opened.
    for (Panel* p : ui.Panels())
        if (p && p->shown()) panels.push_back(p->gameObject().name());
    auto text = [](const pf::Text* t) { return t ? t->text : std::string(); };
    // The tip line is looked up on the game panel's own object, so without that panel "tip" is "".
    const TipLine* tips = ui.gamePanel ? ui.gamePanel->gameObject().GetComponent<TipLine>() : nullptr;
    // Two keys differ from their members: "tickets" comes from cashText and "cash" from coinText.
    return {{"panels", panels},
            {"texts",
             {{"time", text(ui.timeText)},
              {"level", text(ui.levelText)},
              {"tickets", text(ui.cashText)},
              {"cash", text(ui.coinText)},
              {"playTime", text(ui.playTime)},
              {"itemPrice", text(ui.itemPriceText)},
              {"fps", text(ui.fpsText)},
              {"tip", tips ? tips->shownText() : std::string()}}},
            {"undoUsable", ui.undoBtn && ui.undoBtn->interactable},
            {"danger", ui.isDangerActive()}};
}

// The link is searched from the screws' side, by comparing each screw's screwHole. The first match
// in allScrews wins, and "" means that no screw points at this hole. The hole must not be null, or
// a screw that sits in no hole would match it.
std::string ScrewIn(const LevelData& level, const Hole* hole) {
    for (auto* s : level.allScrews)
        if (auto* screw = s->GetComponent<Screw>(); screw && screw->screwHole == hole) return s->name();
    return "";
}
}  // namespace

nlohmann::ordered_json DumpState(pf::Engine& engine) {
    using J = nlohmann::ordered_json;
    J out;
    out["ev"] = "dump";
    out["screen"] = engine.currentScreenName();
    out["clockRate"] = engine.clock().rate();
    // These are static members of GameConstants, apart from the record instance read further down,
    // so they are written even when no level is loaded.
    out["flags"] = {{"LevelStarted", GameConstants::LevelStarted},
                    {"LevelComplete", GameConstants::LevelComplete},
                    {"UiOpen", GameConstants::UiOpen},
                    {"unScrew", GameConstants::unScrew},
                    {"retry", GameConstants::retry},
                    {"next", GameConstants::next},
                    {"retryLevelPart", GameConstants::retryLevelPart},
                    {"currentLevelPart", GameConstants::currentLevelPart},
                    {"CompletionTime", GameConstants::CompletionTime},
                    {"LastMoveTime", GameConstants::LastMoveTime},
                    {"isCageLevel", GameConstants::isCageLevel},
                    {"cagePanelShown", GameConstants::cagePanelShown},
                    {"isDailyLevel", GameConstants::isDailyLevel},
                    {"rewardItemIndex", GameConstants::rewardItemIndex},
                    {"rewardPrice", GameConstants::rewardPrice}};
    // This assignment creates the whole "ads" object, so it has to come before the two manager
    // blocks below, which add keys to it.
    out["ads"] = {{"isMaxInitialized", GameConstants::isMaxInitialized},
                  {"canShowMaxAds", GameConstants::canShowMaxAds},
                  {"canShowAdmobeAds", GameConstants::canShowAdmobeAds},
                  {"isAdmobInitialized", GameConstants::isAdmobInitialized},
                  {"isMaxInterstitialAdReady", GameConstants::isMaxInterstitialAdReady},
                  {"isMaxRewardedAdReady", GameConstants::isMaxRewardedAdReady},
                  {"isAdmobInterstitialAdReady", GameConstants::isAdmobInterstitialAdReady},
                  {"isAdmobRewardedAdReady", GameConstants::isAdmobRewardedAdReady},
                  {"canShowAppOpenAd", GameConstants::canShowAppOpenAd},
                  {"memorySizeForMax", GameConstants::memorySizeForMax},
                  {"firebaseLoaded", Data::firebaseLoaded.load()}};
    // Without this manager its keys are absent, not false or zero.
    if (MaxAdsManager::Exists()) {
        MaxAdsManager& max = MaxAdsManager::Instance();
        // Pending is tested first, so a chain with both marks set reads "pending"; "idle" means
        // neither is set.
        auto chain = [](const MaxAdsManager::LoadChain& c) {
            return c.pending ? "pending" : c.scheduled ? "scheduled" : "idle";
        };
        out["ads"]["retryAttemptInterstitial"] = max.retryAttemptInterstitial;
        out["ads"]["retryAttempt"] = max.retryAttempt;
        out["ads"]["interstitialLoad"] = chain(max.interstitialChain());
        out["ads"]["rewardedLoad"] = chain(max.rewardedChain());
        out["ads"]["rewardPending"] = max.rewardPending();
        out["ads"]["isMRecShowing"] = max.isMRecShowing;
        out["ads"]["isMRecReady"] = max.isMRecReady;
        out["ads"]["networkClient"] = max.admobeInstance != nullptr;
    }
    if (AdmobAdsManager::Exists()) {
        AdmobAdsManager& admob = AdmobAdsManager::Instance();
        auto chain = [&](pf::NetworkAdFormat f) {
            const auto& c = admob.chain(f);
            return c.pending ? "pending" : c.scheduled ? "scheduled" : "idle";
        };
        // Nested under "network" because rewardedLoad, interstitialLoad and rewardPending are also
        // keys of the block above and would overwrite its values.
        out["ads"]["network"] = {{"RewardedAdIndex", admob.RewardedAdIndex},
                                 {"InterstitialAdIndex", admob.InterstitialAdIndex},
                                 {"retryRewardedAttempt", admob.retryRewardedAttempt},
                                 {"retryInterstitialAttempt", admob.retryInterstitialAttempt},
                                 {"loadedRewardedId", admob.loadedRewardedId},
                                 {"loadedInterstitialId", admob.loadedInterstitialId},
                                 {"rewardedLoad", chain(pf::NetworkAdFormat::Rewarded)},
                                 {"interstitialLoad", chain(pf::NetworkAdFormat::Interstitial)},
                                 {"rewardedAd", admob.rewardedAd != nullptr},
                                 {"interstitial", admob.interstitial != nullptr},
                                 {"rewardPending", admob.rewardPending()}};
    }
    // One instance feeds both "record" and the persisted members of "tuning".
    auto& gc = GameConstants::Instance();
    // Only the number of completed daily levels is written, so two records with different days but
    // equal counts look alike here.
    out["record"] = {{"currentLevelNo", gc.currentLevelNo},
                     {"currentLevel", gc.currentLevel},
                     {"Coins", gc.Coins},
                     {"CoinsCurrency", gc.CoinsCurrency},
                     {"showCashReward", gc.showCashReward},
                     {"showRateUs", gc.showRateUs},
                     {"dailyCompletedLevels", gc.dailyCompletedLevels.size()}};
    // The remote tuning targets (run-time flags first, then the persisted members), and the calendar clock.
    out["tuning"] = {{"memorySizeForMax", GameConstants::memorySizeForMax},
                     {"canShowMaxAds", GameConstants::canShowMaxAds},
                     {"canShowAdmobeAds", GameConstants::canShowAdmobeAds},
                     {"canShowAdsWithVersion",
                      !FirebaseRemote::Exists() || FirebaseRemote::Instance().canShowAdsWithVersion},
                     {"versionNumber", GameConstants::versionNumber},
                     {"MaxAdmobImpression", gc.MaxAdmobImpression},
                     {"LevelPerAd", gc.LevelPerAd},
                     {"startInterFrom", gc.startInterFrom},
                     {"showMrec", gc.showMrec},
                     {"IdleWaitTime", gc.IdleWaitTime},
                     {"CashAfterLevel", gc.CashAfterLevel},
                     {"loadingTime", R(gc.loadingTime)},
                     {"RedZone", gc.RedZone},
                     {"notifyTitle", gc.notifyTitle},
                     {"notifyDesc", gc.notifyDesc},
                     {"notifyTime", gc.notifyTime},
                     {"cageLevel", gc.cageLevel},
                     {"ticketsOnAd", gc.ticketsOnAd},
                     {"showRateUsAt", gc.showRateUsAt}};
    if (pf::ICalendarClock* calendar = engine.services().calendar) {
        // Read once, so that the local time and the offset describe the same instant even when the
        // offset is about to change.
        pf::UtcTime now = calendar->UtcNow();
        // The offset is cut to whole minutes and keeps its sign: five and a half hours ahead gives
        // 330, three and a half behind gives -210.
        out["clock"] = {{"now", pf::FormatLocalTime(calendar->ToLocal(now))},
                        {"utcOffsetMinutes",
                         std::chrono::duration_cast<std::chrono::minutes>(calendar->UtcOffset(now)).count()}};
    }
    if (UIManager::Instance) out["ui"] = DumpUi(*UIManager::Instance);
    GameManager* gm = GameManager::Instance;
    if (gm)
        out["level"] = {{"levelTime", gm->levelTime},
                        {"timer", gm->timer},
                        {"started", gm->IsGameStarted()},
                        {"layout", gm->currentPart ? gm->currentPart->name() : ""}};
    Controller* ctl = Controller::Instance;
    if (ctl) {
        out["moves"] = ctl->m_moveBuffer.size();
        J wrong = J::array();
        for (auto* w : ctl->wrongScrews) wrong.push_back(w->name());
        out["wrongScrews"] = wrong;
        out["selectedScrew"] = ctl->selectedScrew ? ctl->selectedScrew->gameObject().name() : "";
    }
    // The level is reached through the GameManager. Without either, the dump ends here with no
    // "board" key, which differs from a board whose arrays are empty.
    LevelData* level = gm ? gm->currentLevelData : nullptr;
    if (!level) return out;
    J board;
    J screws = J::array();
    for (auto* s : level->allScrews) {
        // An object without a Screw is still listed, with hole "", lifted false and the color
        // White, so White alone does not prove that a Screw is there.
        auto* screw = s->GetComponent<Screw>();
        pf::Vec3 p = s->position();
        screws.push_back({{"name", s->name()},
                          {"hole", screw && screw->screwHole ? screw->screwHole->gameObject().name() : ""},
                          {"lifted", screw && ctl && ctl->selectedScrew == screw},
                          {"color", NutColorName(screw ? screw->screwColor : NutColor::White)},
                          {"x", R(p.x)},
                          {"y", R(p.y)}});
    }
    J holes = J::array();
    for (auto* h : level->allHoles) {
        // Unlike the screws above, entries of allHoles must carry a Hole, since it is used
        // directly.
        auto* hole = h->GetComponent<Hole>();
        J joints = J::array();
        // Joints with no connected body are skipped, so this list can be shorter than
        // HingeJoints().
        for (auto* j : hole->HingeJoints())
            if (j->connectedBody()) joints.push_back(j->connectedBody()->gameObject().name());
        J over = J::array();
        for (auto* b : hole->barToAttach) over.push_back(b->gameObject().name());
        // "screw" is derived from the screws while "screwAvailable" is the hole's own flag, so the
        // dump shows both sides of the link. "trigger" is also false when the hole has no
        // collider.
        holes.push_back({{"name", h->name()},
                         {"screw", ScrewIn(*level, hole)},
                         {"screwAvailable", hole->screwAvailable},
                         {"locked", hole->locked},
                         {"trigger", hole->collider() && hole->collider()->isTrigger()},
                         {"color", NutColorName(hole->holeColor)},
                         {"joints", joints},
                         {"barToAttach", over}});
    }
    J planks = J::array();
    for (auto* p : level->allPlanks) {
        pf::Vec3 pos = p->position();
        // "fallen" is decided on the unrounded height, with -4 itself included: a plank at
        // -3.99996 is written with y -4.0 yet is not fallen.
        planks.push_back({{"name", p->name()},
                          {"x", R(pos.x)},
                          {"y", R(pos.y)},
                          {"rotation", R(p->eulerAngles().z)},
                          {"fallen", pos.y <= -4.0f}});
    }
    board["screws"] = screws;
    board["holes"] = holes;
    board["planks"] = planks;
    out["board"] = board;
    return out;
}
