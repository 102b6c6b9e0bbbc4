// The one persisted state record (progress, currencies, settings, skins, daily progress, tuning values),
// reached through GameConstants::Instance(), plus the static run-time flags that the subsystems use to
// talk about the current run. Flags are never saved. Main thread only, except the ad flags, which the
// ad clients set from their main-thread dispatcher.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "state/Challenge.h"
#include "state/StoreItem.h"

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
    std::string LastChallengeActivation = "";
    std::string StartDay = "";
    int monthStartDay = 0;
    bool resetChallenegs = true;
    std::vector<Challenge> dailyCompletedLevels;
    std::vector<int> rewardsClaimed;
    int rewardMonth = 1;
    bool showRateUs = true;
    int showRateUsAt = 2;

    bool operator==(const GameConstants&) const = default;

    // The current record; made with the defaults when there is none.
    static GameConstants& Instance();
    // Makes `record` the current one.
    static void Instance(std::unique_ptr<GameConstants> record);
    // Forgets the current record (program start; tests).
    static void ResetInstance();

    // Run-time flags: advertising readiness and permission.
    static inline bool isMaxInitialized = false;
    static inline bool isMaxInterstitialAdReady = false;
    static inline bool isMaxRewardedAdReady = false;
    static inline bool isAdmobInitialized = false;
    static inline bool isAdmobInterstitialAdReady = false;
    static inline bool isAdmobRewardedAdReady = false;
    static inline bool canShowAppOpenAd = false;
    static inline bool canShowMaxAds = true;
    static inline bool canShowAdmobeAds = true;
    static inline int memorySizeForMax = 1024;
    static inline std::string versionNumber = "";

    // Run-time flags: the level run.
    static inline bool LevelStarted = false;
    static inline bool LevelComplete = false;
    static inline bool UiOpen = false;
    static inline bool unScrew = false;
    static inline bool retry = false;
    static inline bool next = false;
    static inline bool retryLevelPart = false;
    static inline int currentLevelPart = 0;
    static inline float CompletionTime = 0;
    static inline int LastMoveTime = 0;
    static inline bool isCageLevel = false;
    static inline bool cagePanelShown = true;
    static inline bool isDailyLevel = false;

    // Run-time flags: the reward item on offer.
    static inline int rewardItemIndex = 0;
    static inline int rewardPrice = 1;

    // Puts every run-time flag back to its program-start default.
    static void ResetRunFlags();
};
