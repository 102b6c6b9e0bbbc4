// A record as a player some weeks in would have it: skins bought, a month of daily challenges.
#pragma once
#include "state/GameConstants.h"

namespace pftest {

inline GameConstants PlayedRecord() {
    GameConstants r;
    r.Coins = 1234;
    r.CoinsCurrency = 560;
    r.currentLevelNo = 87;
    r.currentLevel = 86;
    r.Haptics = false;
    r.loadingTime = 2.3f;
    r.selectedScrew = 3;
    r.selectedBoard = 1;
    r.selectedBG = 2;
    for (int i = 0; i < 12; ++i) r.storeScrews.push_back({100 * i, i > 3});
    for (int i = 0; i < 10; ++i) r.storeBoards.push_back({150 * i, i > 1});
    for (int i = 0; i < 8; ++i) r.storeBgs.push_back({200 * i, i > 2});
    r.notifyTitle = "Zeit f\xc3\xbcr ein R\xc3\xa4tsel \"jetzt\"";
    r.LastChallengeActivation = "02/29/2024 09:30:00";
    r.StartDay = "02/01/2024 08:00:00";
    for (int d = 0; d < 29; ++d) r.dailyCompletedLevels.emplace_back(d, 2, d % 3 != 0);
    r.rewardsClaimed = {0, 1, 2};
    r.rewardMonth = 2;
    r.showRateUs = false;
    return r;
}

}  // namespace pftest
