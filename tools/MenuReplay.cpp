#include "tools/MenuReplay.h"

#include <cstdio>

#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "levels/GameManager.h"
#include "levels/LevelCatalog.h"
#include "platform/headless/ScriptDriver.h"
#include "platform/scene/Engine.h"
#include "platform/time/StandInCalendarClock.h"
#include "startup/RunReset.h"
#include "game/Screens.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

namespace {

using GC = GameConstants;

// How long the flow may take between parts: the part-won panel's 3 s and the hard part's 2 s notice.
constexpr int kNextPartFrames = 600;
// After a part is made, before its first move's own wait: the notice of a hard part is gone by then.
constexpr int kNoticeFrames = 150;
constexpr uint64_t kSeed = 1;

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// One run of the gameplay screen in a fresh engine, with a record and a catalog made for it.
class MenuRun {
  public:
    static constexpr const char* kToday = "2024-05-31T12:00:00";
    static constexpr int kMonth = 5;

    MenuRun(LevelCatalog catalog, const std::function<void(GameConstants&)>& record) {
        saved_ = LevelCatalog::Current();
        ResetRunStatics();
        // The record as a save would hold it; the screen's load finds it already read.
        record(GC::Instance());
        SaveDataProgress::isFirstTime = false;
        LevelCatalog::Current() = std::move(catalog);
        engine_ = std::make_unique<pf::Engine>(pf::EngineConfig{kSeed});
        // A fixed day, whatever the machine's date: the 31st, so that every other day of the month is past.
        if (auto* c = dynamic_cast<pf::StandInCalendarClock*>(engine_->services().calendar))
            c->Set(*pf::ParseLocalTime(kToday));
        RegisterGameScreens(*engine_);
        engine_->LoadScreenNow(kGamePlayScreen);
        engine_->RunPendingStarts();
        driver_ = std::make_unique<pf::ScriptDriver>(*engine_);
        driver_->Frames(1);
    }
    ~MenuRun() {
        driver_.reset();
        engine_.reset();
        ResetRunStatics();
        LevelCatalog::Current() = std::move(saved_);
    }
    MenuRun(const MenuRun&) = delete;
    MenuRun& operator=(const MenuRun&) = delete;

    void Line(const std::string& line) { driver_->RunLine(line); }
    void Frames(int n) { driver_->Frames(n); }

    // Frames until `done` holds, at most `limit`; whether it held.
    bool Until(const std::function<bool()>& done, int limit) {
        for (int f = 0; f < limit; ++f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Whether the running part was made from this layout (the part's object carries its name).
    static bool Running(const ReplayPart& part) {
        GameManager* gm = GameManager::Instance;
        return gm && gm->currentPart && gm->currentPart->name() == "Level:" + part.layout->name;
    }

    // Closes what opens over the board on the way (the level reward offer, the rating prompt), as a
    // player says no to them; the close control of a panel that is not shown refuses the click.
    // Panels may lie one over the other: the one on top takes the first click, the next round reaches the
    // one beneath.
    void ClosePanels() {
        for (int round = 0; round < 2; ++round)
            for (const char* control : {"RateCloseButton", "NoThanksButton"})
                Line(std::string("click ") + control);
    }

    // Plays the moves of a running part at their times; "" when it finished, else what went wrong.
    std::string Play(const ReplayPart& part, const std::string& name) {
        Frames(kNoticeFrames);
        for (size_t i = 0; i < part.moves.size(); ++i) {
            const MoveStep& m = part.moves[i];
            Frames(m.waitFrames);
            ClosePanels();
            if (GC::LevelComplete) return name + ": finished before move " + std::to_string(i + 1);
            pf::Vec2 s = BoardSim::ScrewTapPoint(*part.layout, m.screw, m.from);
            pf::Vec2 h = BoardSim::HoleTapPoint(*part.layout, m.to);
            Line("tapw " + Num(s.x) + " " + Num(s.y));
            Line("tapw " + Num(h.x) + " " + Num(h.y));
            if (!Landed(m))
                return name + ": move " + std::to_string(i + 1) + " (screw \"" +
                       part.layout->screws[m.screw].id + "\" into hole \"" + part.layout->holes[m.to].id +
                       "\") was refused in play";
        }
        if (!Until([] { return GC::LevelComplete; }, part.finishFrames + 600))
            return name + ": not finished after its " + std::to_string(part.moves.size()) + " moves";
        return "";
    }

  private:
    bool Landed(const MoveStep& m) const {
        LevelData* level = GameManager::Instance ? GameManager::Instance->currentLevelData : nullptr;
        if (!level || m.screw >= static_cast<int>(level->allScrews.size())) return false;
        Screw* screw = level->allScrews[m.screw]->GetComponent<Screw>();
        Hole* hole = level->allHoles[m.to]->GetComponent<Hole>();
        return screw && screw->screwHole == hole;
    }

    LevelCatalog saved_;
    std::unique_ptr<pf::Engine> engine_;
    std::unique_ptr<pf::ScriptDriver> driver_;
};

std::string NameOf(const ReplayPart& p) {
    return p.layout->name;
}

// After the first part: the part-won panel, then the hard part, played to its finish.
void PlayHardPart(MenuRun& run, const ReplayPart* hard, MenuOutcome& out) {
    if (!hard || !out.failure.empty()) return;
    bool started = run.Until(
        [&] {
            return GC::currentLevelPart == 1 && GC::LevelStarted && !GC::LevelComplete &&
                   MenuRun::Running(*hard);
        },
        kNextPartFrames);
    if (!started) {
        out.failure = NameOf(*hard) + ": the hard part did not start after the part-won panel";
        return;
    }
    out.failure = run.Play(*hard, NameOf(*hard));
    out.hardFinished = out.failure.empty();
}

std::string Started(MenuRun& run, const ReplayPart& part, const std::string& how) {
    if (run.Until([&] { return GC::LevelStarted && MenuRun::Running(part); }, 60)) return "";
    return NameOf(part) + ": " + how + " did not start it";
}

}  // namespace

MenuOutcome ReplayLevelThroughMenu(int levelNo, const ReplayPart& easy, const ReplayPart* hard) {
    LevelCatalog c;
    c.easyParts = {easy.layout};
    c.hardParts = {hard ? hard->layout : easy.layout};
    MenuRun run(c, [&](GameConstants& gc) { gc.currentLevelNo = levelNo; });
    MenuOutcome out;
    run.Line("click PlayButton");
    out.failure = Started(run, easy, "the menu's Play");
    if (out.failure.empty()) out.failure = run.Play(easy, NameOf(easy));
    out.easyFinished = out.failure.empty();
    PlayHardPart(run, hard, out);
    return out;
}

MenuOutcome ReplayCageThroughMenu(int levelNo, const ReplayPart& cage, const ReplayPart* hard) {
    LevelCatalog c;
    c.easyParts = {cage.layout};
    c.hardParts = {hard ? hard->layout : cage.layout};
    c.cageLevel = {cage.layout};
    // Arriving at a cage level number from the level before: the offer is due.
    MenuRun run(c, [&](GameConstants& gc) { gc.currentLevelNo = levelNo; });
    MenuOutcome out;
    GC::cagePanelShown = false;
    GC::next = true;
    if (GameManager::Instance) GameManager::Instance->RefreshScene();
    run.Frames(2);
    if (!GC::cagePanelShown) {
        out.failure = NameOf(cage) + ": the cage offer was not made at level " + std::to_string(levelNo);
        return out;
    }
    // The offer's rewarded ad pays out: its reward accepts the cage level.
    if (GameManager::Instance) GameManager::Instance->SpecialLevel();
    run.Frames(2);
    out.failure = Started(run, cage, "the cage offer's reward");
    if (out.failure.empty()) out.failure = run.Play(cage, NameOf(cage));
    out.easyFinished = out.failure.empty();
    PlayHardPart(run, hard, out);
    return out;
}

MenuOutcome ReplayDailyThroughMenu(int completed, const ReplayPart& daily) {
    LevelCatalog c;
    c.easyParts = c.hardParts = {daily.layout};
    c.dailyLevel = {daily.layout};
    MenuRun run(c, [&](GameConstants& gc) {
        // Won earlier this month; today (the 31st) is still open.
        gc.rewardMonth = MenuRun::kMonth;
        for (int i = 0; i < completed; ++i)
            gc.dailyCompletedLevels.push_back(Challenge(i % 28, MenuRun::kMonth, true));
    });
    MenuOutcome out;
    run.Line("click DailyButton");
    run.Line("click DailyPlayButton");
    if (completed == 0) run.Line("click ContinueTutorialButton");
    out.failure = Started(run, daily, "the calendar's Play");
    if (out.failure.empty()) out.failure = run.Play(daily, NameOf(daily));
    out.easyFinished = out.failure.empty();
    return out;
}
