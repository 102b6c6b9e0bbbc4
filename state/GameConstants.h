// The one persisted state record (progress, currencies, settings, skins, daily progress, tuning values),
// reached through GameConstants::Instance(), plus the static run-time flags that the subsystems use to
// talk about the current run. Flags are never saved. Main thread only, except the ad flags, which the
// ad clients set from their main-thread dispatcher.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/Challenge.h"
#include "state/StoreItem.h"

// The run-time flags of GameConstants with their program-start defaults, stated here only:
// GameConstants::ResetRunFlags puts a fresh copy in place, and each flag of GameConstants names its member.
struct GameRunFlags {
    // Run-time flags: advertising readiness and permission.
    bool isMaxInitialized = false;
    bool isMaxInterstitialAdReady = false;
    bool isMaxRewardedAdReady = false;
    bool isAdmobInitialized = false;
    bool isAdmobInterstitialAdReady = false;
    bool isAdmobRewardedAdReady = false;
    bool canShowAppOpenAd = false;
    bool canShowMaxAds = true;
    bool canShowAdmobeAds = true;
    int memorySizeForMax = 1024;
    std::string versionNumber = "";

    // Run-time flags: the level run.
    bool LevelStarted = false;
    bool LevelComplete = false;
    bool UiOpen = false;
    bool unScrew = false;
    bool retry = false;
    bool next = false;
    bool retryLevelPart = false;
    int currentLevelPart = 0;
    float CompletionTime = 0;
    int LastMoveTime = 0;
    bool isCageLevel = false;
    bool cagePanelShown = true;
    bool isDailyLevel = false;
    // The calendar day chosen for the next daily level, by value: it outlives the calendar's cells and
    // the screen reloads of a retry, and is the day recorded when the daily level is won.
    std::optional<Challenge> currentChallenge;

    // Run-time flags: the reward item on offer.
    int rewardItemIndex = 0;
    int rewardPrice = 1;
};

class GameConstants {
  public:
    // Persisted members, in declaration (and save) order.
    int adPerMeta = 1;
    int levelPerAd = 1;
    int startInterFrom = 2;
    int showMrec = 1;
    int LevelPerAd = 1;
    bool checkInternetConnection = true;
    bool canShowAd = true;
    bool MaxAdmobImpression = true;
    int SizeForQuality = 2048;
    bool OffAds = false;
    bool showCashReward = true;
    int Coins = 0;
    int CoinsCurrency = 0;
    int ticketsOnAd = 3;
    bool Sound = true;
    bool Haptics = true;
    bool Music = true;
    int currentLevelNo = 1;
    int currentLevel = 0;
    int IdleWaitTime = 60;
    int CashAfterLevel = 2;
    int cageLevel = 4;
    float loadingTime = 0.5f;
    int RedZone = 15;
    int selectedScrew = 0;
    int selectedBoard = 0;
    int selectedBG = 0;
    std::vector<StoreItem> storeScrews;
    std::vector<StoreItem> storeBoards;
    std::vector<StoreItem> storeBgs;
    std::string notifyTitle = "Take a Puzzle Break!";
    std::string notifyDesc = "Relax and unwind with our puzzles. Your next challenge is waiting!";
    int notifyTime = 24;
    // The reminder delay a record may hold, saved or remote: up to a year either way, in minutes.
    static constexpr int kNotifyTimeRange = 525600;
    std::string LastChallengeActivation = "";
    std::string StartDay = "";
    int monthStartDay = 0;
    bool resetChallenegs = true;
    std::vector<Challenge> dailyCompletedLevels;
    std::vector<int> rewardsClaimed;
    int rewardMonth = 1;
    bool showRateUs = true;
    int showRateUsAt = 2;
    // The one-line tips the HUD shows once: at the first hard part, the first locked hole and the first
    // cage level a player meets. Appended last: a record saved before them reads as none shown yet.
    bool hardPartTipShown = false;
    bool lockTipShown = false;
    bool cageTipShown = false;

    bool operator==(const GameConstants&) const = default;

    // The current record; made with the defaults when there is none.
    static GameConstants& Instance();
    // Makes `record` the current one.
    static void Instance(std::unique_ptr<GameConstants> record);
    // Forgets the current record (program start; tests).
    static void ResetInstance();

    using RunFlags = GameRunFlags;

  private:
    // One set per thread: a board played on a worker beside the game (its own searches) has flags of its
    // own; every other thread leaves them to the main thread.
    static inline thread_local RunFlags run_{};

  public:
    // Run-time flags: advertising readiness and permission.
    static inline thread_local bool& isMaxInitialized = run_.isMaxInitialized;
    static inline thread_local bool& isMaxInterstitialAdReady = run_.isMaxInterstitialAdReady;
    static inline thread_local bool& isMaxRewardedAdReady = run_.isMaxRewardedAdReady;
    static inline thread_local bool& isAdmobInitialized = run_.isAdmobInitialized;
    static inline thread_local bool& isAdmobInterstitialAdReady = run_.isAdmobInterstitialAdReady;
    static inline thread_local bool& isAdmobRewardedAdReady = run_.isAdmobRewardedAdReady;
    static inline thread_local bool& canShowAppOpenAd = run_.canShowAppOpenAd;
    static inline thread_local bool& canShowMaxAds = run_.canShowMaxAds;
    static inline thread_local bool& canShowAdmobeAds = run_.canShowAdmobeAds;
    static inline thread_local int& memorySizeForMax = run_.memorySizeForMax;
    static inline thread_local std::string& versionNumber = run_.versionNumber;

    // Run-time flags: the level run.
    static inline thread_local bool& LevelStarted = run_.LevelStarted;
    static inline thread_local bool& LevelComplete = run_.LevelComplete;
    static inline thread_local bool& UiOpen = run_.UiOpen;
    static inline thread_local bool& unScrew = run_.unScrew;
    static inline thread_local bool& retry = run_.retry;
    static inline thread_local bool& next = run_.next;
    static inline thread_local bool& retryLevelPart = run_.retryLevelPart;
    static inline thread_local int& currentLevelPart = run_.currentLevelPart;
    static inline thread_local float& CompletionTime = run_.CompletionTime;
    static inline thread_local int& LastMoveTime = run_.LastMoveTime;
    static inline thread_local bool& isCageLevel = run_.isCageLevel;
    static inline thread_local bool& cagePanelShown = run_.cagePanelShown;
    static inline thread_local bool& isDailyLevel = run_.isDailyLevel;
    static inline thread_local std::optional<Challenge>& currentChallenge = run_.currentChallenge;

    // Run-time flags: the reward item on offer.
    static inline thread_local int& rewardItemIndex = run_.rewardItemIndex;
    static inline thread_local int& rewardPrice = run_.rewardPrice;

    // Puts every run-time flag back to its program-start default.
    static void ResetRunFlags();
    // A copy of this thread's run-time flags, and putting such a copy back (a board played aside from the
    // game's own, between two of its frames, leaves the game's flags as they were).
    static RunFlags RunFlagsNow() { return run_; }
    static void RestoreRunFlags(const RunFlags& flags) { run_ = flags; }
};
