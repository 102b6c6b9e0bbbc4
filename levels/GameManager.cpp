/*
 * Takes a level from the choice of layout to its outcome and moves on by reloading the screen.
 * Start goes to the cage offer, a level or the menu; StartGame and StartDailyChallenge pick a
 * layout and pass it to BeginPart, which builds the part and starts the GameTimer coroutine.
 * FinishGame shows no panel: it sets flags, and the coroutine sees them at its next tick and picks
 * the outcome from LevelComplete and currentLevelPart. Flags such as next, retryLevelPart and
 * isCageLevel are static, so they are set before RefreshScene and read after the reload.
 */
#include "levels/GameManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "ads/MaxAdsManager.h"
#include "board/Controller.h"
#include "board/LevelData.h"
#include "levels/GameEvents.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/ParseInt.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "startup/Data.h"
#include "startup/ScreenIndex.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"
#include "state/SaveDataProgress.h"

namespace {
using GC = GameConstants;

const bool kReset = pf::RunStatics::Register([] { GameManager::Instance = nullptr; });

std::string LevelNo() {
    return "Level_" + std::to_string(GC::Instance().currentLevelNo);
}
std::string PartNo() {
    return "Part_" + std::to_string(GC::currentLevelPart);
}

// A test whether n is a multiple of m never holds for m = 0.
bool MultipleOf(int n, int m) {
    // m is tested first because n % 0 is undefined behavior in C++.
    return m != 0 && n % m == 0;
}

// Minutes (0 to 59) and seconds of a duration, whole milliseconds as a time span counts them.
void Split(float seconds, long long& minutes, long long& secs) {
    // Rounding to milliseconds comes before the cut to whole seconds, so 4.9999 s counts as 5 and
    // not 4. NaN and infinity become 0, since llround has no defined result for them.
    long long ms = std::isfinite(seconds) ? std::llround(static_cast<double>(seconds) * 1000.0) : 0;
    if (ms < 0) ms = 0;
    long long total = ms / 1000;
    // The second modulo drops whole hours: 3725 s is 62 minutes, kept as 2, with 5 seconds left
    // over.
    minutes = (total / 60) % 60;
    secs = total % 60;
}

void Play(const std::string& clip) {
    SoundsManager::Instance().PlayOneShot(clip);
}
}  // namespace

void GameManager::Awake() {
    Instance = this;
    serial_ = ++screenSerial;
    SaveDataProgress::LoadData();
    LoadGARemote();
}

void GameManager::OnDestroy() {
    // A later screen's manager may have taken Instance already; the comparison keeps this one's
    // end from clearing the newer pointer.
    if (Instance == this) Instance = nullptr;
}

// [SECTION] Level selection and start

void GameManager::Start() {
    auto& gc = GC::Instance();
    GC::LevelStarted = false;
    GC::LevelComplete = false;
    GC::CompletionTime = 0;
    // Only a part retry keeps the part number; other starts go back to part 0. The flag is used up
    // on the next line so that it serves one reload.
    if (!GC::retryLevelPart) GC::currentLevelPart = 0;
    GC::retryLevelPart = false;
    GC::rewardPrice = 1;

    // On a retry currentLevel stays as it was, so a level drawn at random past the last designed
    // one comes back as the same level.
    if (!GC::retry) PickCurrentLevel();

    // The cage offer goes before retry and next. With cageLevel 5 it comes at levels 5, 10 and so
    // on, at part 0 only, and cagePanelShown holds it back on further reloads until NextLevel
    // clears the flag.
    if (MultipleOf(gc.currentLevelNo, gc.cageLevel) && GC::currentLevelPart == 0 && !GC::isCageLevel &&
        !GC::cagePanelShown && !cageLevel.empty()) {
        if (screen) screen->ShowSpecialPanel();
        GC::cagePanelShown = true;
    } else if (GC::retry || GC::next) {
        if (GC::isDailyLevel) {
            if (screen) screen->StartDailyLevel();
        } else {
            StartGame();
        }
    } else if (screen) {
        screen->InitUI();
    }

    // The call is deferred, and ShowBanner tests isMaxInitialized when it runs, so an ad SDK that
    // comes up in the meantime still gets its banner.
    Invoke("ShowBanner", 6, [this] { ShowBanner(); });
    SelectBackgroud(gc.selectedBG);
}

void GameManager::PickCurrentLevel() {
    auto& gc = GC::Instance();
    const int count = static_cast<int>(easyParts.size());
    // In 64 bits: any level number, even a damaged one below 1, has an index. Past the last designed
    // level, or below the first, a random layout is played.
    const int64_t index = int64_t{gc.currentLevelNo} - 1;
    // With 40 easy parts, level 40 has index 39 and is played as designed, while level 41 has
    // index 40 and is drawn at random. Only easyParts is counted, so ChooseLayout checks the index
    // again for the list it uses.
    gc.currentLevel =
        index >= 0 && index < count ? static_cast<int>(index) : engine().random().Range(0, count);
}

std::shared_ptr<const LevelLayout> GameManager::ChooseLayout() {
    const int level = GC::Instance().currentLevel;
    auto at = [](const std::vector<Layout>& list, int i) -> std::shared_ptr<const LevelLayout> {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[i].Load() : nullptr;
    };
    // The part number decides first, so a second part comes from hardParts even while isCageLevel
    // is set. An empty cage list falls through to easyParts.
    if (GC::currentLevelPart != 0) return at(hardParts, level);
    if (GC::isCageLevel && !cageLevel.empty())
        return at(cageLevel, engine().random().Range(0, static_cast<int>(cageLevel.size())));
    return at(easyParts, level);
}

// The three members describe one part and are cleared together, so that nothing reads LevelData of
// a destroyed object.
void GameManager::DestroyPart() {
    if (currentPart) engine().Destroy(*currentPart);
    currentPart = nullptr;
    currentLevelData = nullptr;
    currentLayout.reset();
}

void GameManager::StartGame() {
    LoadGARemote();
    // The layout is chosen before DestroyPart, so a failed load returns with the old part still in
    // place.
    const std::shared_ptr<const LevelLayout> layout = ChooseLayout();
    if (!layout) {
        // Content without this level: stay on (or go back to) the menu rather than start nothing.
        pf::Log::Error("No level layout for level " + std::to_string(GC::Instance().currentLevelNo) +
                       " part " + std::to_string(GC::currentLevelPart));
        if (screen) screen->InitUI();
        return;
    }
    DestroyPart();
    GC::isDailyLevel = false;
    if (screen) screen->ShowGamePanel();
    GC::CompletionTime = 0;
    BeginPart(layout);
}

void GameManager::StartDailyChallenge(int) {
    const size_t n = GC::Instance().dailyCompletedLevels.size();
    // The number of completed days walks through the list and starts over: with 7 layouts and 9
    // completed days, index 2 is played. The empty test also keeps the modulo from dividing by
    // zero.
    const std::shared_ptr<const LevelLayout> layout =
        dailyLevel.empty() ? nullptr : dailyLevel[n % dailyLevel.size()].Load();
    if (!layout) {
        pf::Log::Error("No daily level layout");
        if (screen) screen->InitUI();
        return;
    }
    DestroyPart();
    if (screen) screen->ShowGamePanel();
    GC::CompletionTime = 0;
    // Part 1 makes BeginPart show the hard-part notice and makes GameTimer end a finished daily
    // level in LevelWon instead of LevelPartWon.
    GC::currentLevelPart = 1;
    BeginPart(layout);
}

void GameManager::BeginPart(std::shared_ptr<const LevelLayout> layout) {
    if (GC::currentLevelPart != 0 && screen) screen->ShowHardPanel();
    // Must come before the countdown starts, because MakePart sets the levelTime that GameTimer
    // counts against.
    MakePart(std::move(layout));
    GC::LevelStarted = true;
    GC::LevelComplete = false;
    GC::next = false;
    GC::unScrew = false;
    GC::retry = false;
    // Both callers have set CompletionTime to 0, so the elapsed time starts from zero.
    // LevelStarted is already true here, as the countdown loop ends without it.
    timer = GC::CompletionTime;
    StartCoroutine(GameTimer());
}

void GameManager::SpecialLevel() {
    GC::LevelStarted = false;
    GC::LevelComplete = false;
    // next sends the coming Start straight into StartGame, unless a daily level is set, and
    // isCageLevel makes ChooseLayout draw from the cage list.
    GC::next = true;
    GC::isCageLevel = true;
    RefreshScene();
}

void GameManager::FreeDog() {
    dogAnimator = currentLevelData ? currentLevelData->animator : nullptr;
    if (currentLevelData) currentLevelData->PlayParticle();
    if (dogAnimator) dogAnimator->SetBool("DogFree", true);
    engine().services().trace->Emit("dog_freed");
}

void GameManager::RefreshScene() {
    engine().LoadScreen(kGamePlayScreen);
}

void GameManager::SelectBackgroud(int i) {
    auto& gc = GC::Instance();
    auto bg = [this](int k) { return k >= 0 && k < static_cast<int>(gameBg.size()) ? gameBg[k] : nullptr; };
    // Hiding comes before showing, so the call from Start with the index already selected leaves
    // that background visible. An index outside gameBg is stored but shows nothing.
    if (auto* old = bg(gc.selectedBG)) old->SetActive(false);
    gc.selectedBG = i;
    if (auto* now = bg(i)) now->SetActive(true);
}

void GameManager::LoadGARemote() {
    auto& gc = GC::Instance();
    pf::IDesignAnalytics* remote = engine().services().designAnalytics;
    if (!remote || !remote->IsRemoteConfigsReady()) {
        // Without a ready remote config the internet check is turned off. A ready config whose
        // value does not parse leaves the earlier setting alone. StartGame asks again after Awake,
        // as the config may become ready in between.
        gc.checkInternetConnection = false;
        return;
    }
    auto value = pf::ParseInt32(remote->GetRemoteConfigsValueAsString("InternetCheck", "0"));
    if (!value) return;
    internetCheck = *value;
    gc.checkInternetConnection = internetCheck == 1;
}

void GameManager::ShowBanner() {
    if (GC::isMaxInitialized) MaxAdsManager::Instance().ShowBanner();
}

// [SECTION] Level timer and outcomes

void GameManager::SetTimeText(const std::string& text) {
    if (screen) screen->UpdateTimer(text);
}

// timer counts up while the display counts down: with levelTime 180 and timer 5 the text is 02:55.
// Both values are members, so ExtraTimeReward can raise the limit and start a new countdown from
// the same timer.
pf::Routine GameManager::GameTimer() {
    if (Controller::Instance) Controller::Instance->Init();
    GC::LastMoveTime = 0;
    CheckMoveTime(static_cast<float>(levelTime) - timer);
    SetTimeText(GetTimeFromSeconds(static_cast<float>(levelTime) - timer));
    co_await pf::WaitSeconds(1);
    // LevelStarted is looked at once per tick, so a finish between ticks is acted on when the
    // current wait ends.
    while (GC::LevelStarted && timer < static_cast<float>(levelTime)) {
        SetTimeText(GetTimeFromSeconds(static_cast<float>(levelTime) - timer));
        timer += 1;
        GC::LastMoveTime += 1;
        co_await pf::WaitSeconds(1);
        CheckMoveTime(static_cast<float>(levelTime) - timer);
    }
    SetTimeText(GetTimeFromSeconds(static_cast<float>(levelTime) - timer));
    // Still true when the time ran out. Clearing it makes IsGameStarted false and lets
    // AddMoreTime's callback accept the reward.
    GC::LevelStarted = false;
    if (screen) screen->DeactivateDanger();
    // Part 0 leads on to the part-won panel, while a later part ends the level. LevelComplete is
    // read after the half-second pause, so a FinishGame call during the pause counts as a win.
    if (GC::currentLevelPart != 0) {
        co_await pf::WaitSeconds(0.5);
        if (GC::LevelComplete)
            LevelWon();
        else
            LevelFail();
    } else if (GC::LevelComplete) {
        LevelPartWon();
    } else {
        LevelFail();
    }
}

void GameManager::CheckMoveTime(float remainingTime) {
    auto& gc = GC::Instance();
    // No break is offered from a clock that has run out: the part fails at this tick.
    if (remainingTime > 0 && GC::LastMoveTime >= gc.IdleWaitTime && GC::isMaxInitialized && screen)
        screen->ShowWaitPanel();
    if (!screen) return;
    if (remainingTime < static_cast<float>(gc.RedZone))
        screen->ActivateDanger();
    else
        screen->DeactivateDanger();
}

bool GameManager::IsGameStarted() const {
    return GC::LevelStarted && !GC::LevelComplete;
}

void GameManager::FinishGame() {
    // Must run before the flags below are cleared, since it reads two of them. A repeated call
    // finds isCageLevel false and does not free the dog twice.
    if (GC::isCageLevel && GC::LevelStarted) FreeDog();
    bool first = !GC::LevelComplete;
    GC::LevelStarted = false;
    GC::LevelComplete = true;
    GC::isCageLevel = false;
    GC::CompletionTime = timer;
    if (first) engine().services().trace->Emit("part_finished", {{"timer", timer}});
}

void GameManager::LevelWon() {
    engine().services().trace->Emit("outcome", {{"kind", "won"}});
    Play(SoundsManager::Instance().winClip);
    if (screen) screen->ShowCompletePanel();
}

void GameManager::LevelPartWon() {
    engine().services().trace->Emit("outcome", {{"kind", "part_won"}});
    Play(SoundsManager::Instance().partWinClip);
    if (screen) screen->ShowPartCompletePanel();
}

void GameManager::LevelFail() {
    engine().services().trace->Emit("outcome", {{"kind", "failed"}});
    Play(SoundsManager::Instance().failClip);
    if (screen) screen->ShowFailPanel();
}

void GameManager::AddMoreTime() {
    // The callback captures this number and not the manager, which may be destroyed before the ad
    // ends; it looks up Instance and compares serials instead.
    const int serial = serial_;
    // The ad may pay out after this screen was reloaded, or pay twice: only the stopped part of this
    // screen takes the reward, so two countdowns never run at once.
    MaxAdsManager::Instance().ShowRewardedAd([serial] {
        GameManager* gm = Instance;
        if (!gm || gm->serial_ != serial || GC::LevelStarted || GC::LevelComplete) return;
        gm->ExtraTimeReward();
    });
}

void GameManager::ExtraTimeReward() {
    // timer is kept, so a part that ran out at 180 of 180 goes on with 240 as its limit and 60
    // seconds left.
    levelTime += 60;
    GC::LevelStarted = true;
    GC::LevelComplete = false;
    if (screen) screen->HideFailPanel();
    StartCoroutine(GameTimer());
    GameEvents::Event("Extra_Time", LevelNo(), PartNo());
    GameEvents::Design("Extra_Time: " + LevelNo() + ": Item_" + std::to_string(GC::rewardItemIndex));
}

void GameManager::NextLevel() {
    auto& gc = GC::Instance();
    GC::LevelStarted = false;
    GC::LevelComplete = false;
    GC::next = true;
    Data::StartLoadingSDKS();
    // Tests the level just played, before the increment below. With LevelPerAd 3 and
    // startInterFrom 5, level 3 shows no ad and level 6 does.
    if (MultipleOf(gc.currentLevelNo, gc.LevelPerAd) && gc.currentLevelNo > gc.startInterFrom)
        MaxAdsManager::Instance().ShowInterstitial();
    GC::cagePanelShown = false;
    // The last level number there is replays its layouts rather than wrap round to a negative one.
    if (gc.currentLevelNo < std::numeric_limits<int>::max()) gc.currentLevelNo += 1;
    RefreshScene();
}

void GameManager::RestartLevel() {
    // Reported before the reload, while the part number is still the one being left.
    // retryLevelPart is not set here, so Start goes back to part 0, unlike after ReTryLevelPart.
    GameEvents::Event("Restart", LevelNo(), PartNo());
    GameEvents::Design("Restart: " + LevelNo() + ": " + PartNo());
    GC::LevelStarted = false;
    GC::LevelComplete = false;
    MaxAdsManager::Instance().ShowInterstitial();
    RefreshScene();
}

void GameManager::ReTryLevelPart() {
    GameEvents::Event("ReTry_Part", LevelNo(), PartNo());
    GameEvents::Design("ReTry_Part: " + LevelNo() + ": " + PartNo());
    GC::LevelStarted = false;
    GC::LevelComplete = false;
    GC::retryLevelPart = true;
    RefreshScene();
}

std::string GameManager::GetTimeFromSeconds(float seconds) {
    long long m = 0, s = 0;
    Split(seconds, m, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", m, s);
    return buf;
}

std::string GameManager::GetCompletionTime() const {
    long long m = 0, s = 0;
    Split(GC::CompletionTime, m, s);
    if (m == 0) return "It took " + std::to_string(s) + " seconds";
    return "It took " + std::to_string(m) + " minutes and " + std::to_string(s) + " seconds";
}

const std::vector<std::string>& GameManager::Sprites(SpriteTable table) const {
    switch (table) {
        case SpriteTable::Board:
            return boardSprites;
        case SpriteTable::ScrewDaily:
            return screwDaily;
        case SpriteTable::ScrewInnerDaily:
            return screwInnerDaily;
        case SpriteTable::HoleDaily:
            return holeDaily;
        case SpriteTable::Screw:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enum a table, so the returned reference is bound on every path.
            break;
    }
    return screwSprites;
}

void GameManager::MediumHaptic() {
    engine().services().haptics->Medium();
}
void GameManager::RigidHaptic() {
    engine().services().haptics->Rigid();
}

void GameManager::MakePart(std::shared_ptr<const LevelLayout> part) {
    if (currentPart) engine().Destroy(*currentPart);
    // currentLayout takes ownership before the reference below is made, so the reference stays
    // valid for the whole build.
    currentLayout = std::move(part);
    const LevelLayout& layout = *currentLayout;
    currentPart = &InstantiateLevel(engine(), layout);
    currentPart->SetActive(true);
    // Used without a null test because InstantiateLevel puts a LevelData on every root it returns.
    currentLevelData = currentPart->GetComponent<LevelData>();
    levelTime = currentLevelData->levelTime;
    if (Controller::Instance) Controller::Instance->SetTriggerArea(layout.triggerCenter, layout.triggerSize);
    engine().services().trace->Emit("part_made", {{"layout", layout.name}, {"levelTime", levelTime}});
}

void GameManager::PlayLayout(const LevelLayout& layout) {
    if (screen) screen->HideAll();
    // The layout is copied because the board goes on using it after this call, when the caller's
    // object may be gone. The copy also exists before MakePart replaces currentLayout, so passing
    // that very layout works.
    MakePart(std::make_shared<const LevelLayout>(layout));
    GC::LevelStarted = true;
    GC::LevelComplete = false;
    GC::unScrew = false;
    timer = 0;
    // GameTimer normally calls Init, but no countdown is started here, so it is called directly;
    // timer stays at 0 and the part cannot run out of time.
    if (Controller::Instance) Controller::Instance->Init();
}
