// The saved text of a new record, written out by hand from the member table.
#pragma once

namespace pftest {

// Tests compare this literal byte for byte with the serialiser's output, so member order, the
// four-space indent, the "[]" for empty lists and the missing newline after the closing brace all
// count. Other tests edit copies of it by searching for a quoted name followed by a colon and a
// space, or for the tip members at its end. A member added, moved or given another default in the
// record needs the same change here.
inline constexpr const char* kDefaultRecordText = R"({
    "adPerMeta": 1,
    "levelPerAd": 1,
    "startInterFrom": 2,
    "showMrec": 1,
    "LevelPerAd": 1,
    "checkInternetConnection": true,
    "canShowAd": true,
    "MaxAdmobImpression": true,
    "SizeForQuality": 2048,
    "OffAds": false,
    "showCashReward": true,
    "Coins": 0,
    "CoinsCurrency": 0,
    "ticketsOnAd": 3,
    "Sound": true,
    "Haptics": true,
    "Music": true,
    "currentLevelNo": 1,
    "currentLevel": 0,
    "IdleWaitTime": 60,
    "CashAfterLevel": 2,
    "cageLevel": 4,
    "loadingTime": 0.5,
    "RedZone": 15,
    "selectedScrew": 0,
    "selectedBoard": 0,
    "selectedBG": 0,
    "storeScrews": [],
    "storeBoards": [],
    "storeBgs": [],
    "notifyTitle": "Take a Puzzle Break!",
    "notifyDesc": "Relax and unwind with our puzzles. Your next challenge is waiting!",
    "notifyTime": 24,
    "LastChallengeActivation": "",
    "StartDay": "",
    "monthStartDay": 0,
    "resetChallenegs": true,
    "dailyCompletedLevels": [],
    "rewardsClaimed": [],
    "rewardMonth": 1,
    "showRateUs": true,
    "showRateUsAt": 2,
    "hardPartTipShown": false,
    "lockTipShown": false,
    "cageTipShown": false
})";

}  // namespace pftest
