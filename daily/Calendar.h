// The calendar panel's component: each time the panel is shown it builds the current month's grid of
// day cells (6 rows of 7, Sunday first), marks the days won this month, chooses today's challenge, and
// fills the progress bar over the reward tiers, paying a tier whose top the count has reached. Days up
// to today can be chosen; today plays for free, an earlier unfinished day after a rewarded ad. The month's
// progress is cleared at the first opening in a new month. The arrows browse other months: they only
// show them (no cell of another month can be played, and nothing is reset).
//
// Each cell's look is its colour and a mark (none open, a padlock locked, a tick finished, a ring
// selected), so the four are told apart without the colour. Every build and choice is reported to the
// trace as "calendar".
#pragma once
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "daily/DailyScreen.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/time/CalendarClock.h"
#include "platform/ui/UiElements.h"
#include "state/Challenge.h"

// A reward tier: counts of daily wins above _levelMin up to _levelMax; reaching _levelMax pays rewardVal.
struct LevelRange {
    int _levelMin = 0;
    int _levelMax = 0;
    pf::GameObject* rewardObj = nullptr;
    int rewardVal = 1;
};

class Calendar : public pf::Component {
  public:
    static inline Calendar* Instance = nullptr;

    // The cell colours.
    static constexpr pf::Color kOpen{1, 1, 1, 1};
    static constexpr pf::Color kLocked{0.5f, 0.5f, 0.5f, 1};
    static constexpr pf::Color kFinished{1, 0.5f, 0, 1};
    static constexpr pf::Color kSelected{0.5f, 1, 1, 1};

    // One cell of the grid. Its element has an Image (the colour), a Button, and children: 0 the day
    // number's text, 1 the play marker, 2 the mark of its look (optional).
    struct Day {
        Day(int dayIndex, pf::Color color, pf::GameObject* cell, int month);
        pf::Color dayColor;
        pf::GameObject* obj = nullptr;
        pf::Button* btn = nullptr;
        Challenge challenge;

        void UpdateColor(pf::Color newColor);
        void UpdateDay(int newDayNum);
        void CheckCompleted();
    };

    pf::Image* barToFill = nullptr;
    pf::Text* playText = nullptr;
    pf::GameObject* playAdBtn = nullptr;
    std::vector<LevelRange> levelRange;
    std::array<pf::GameObject*, 6> weeks{};
    pf::Text* MonthAndYear = nullptr;
    std::chrono::year_month currDate{};  // the month on show
    DailyScreen* screen = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // The panel is shown.
    void OnEnable() override;

    // One month back (direction < 0) or forward: shows that month; the current month is built anew.
    void SwitchMonth(int direction);
    void UpdateBtns();
    void UpdateBar();
    // Appends a won entry and refreshes the bar (a layout control).
    void UpdateCompleteLevels();
    // The play button (false) and the play-with-ad button (true).
    void PlayLevel(bool withAd);

    const std::vector<Day>& cells() const { return days; }
    // The month grid as the trace reports it.
    void Report() const;

  private:
    void UpdateCalendar(int year, int month);
    // Another month than the current one: its days, none playable.
    void ShowOtherMonth(int year, int month);
    void Header(int year, int month);
    void ChooseDay(size_t index);
    int GetRangeOfLevel(int levelNumber) const;
    void CollectReward(int index);
    void ResetChallenges();
    void SetPlayText(const std::string& text);
    void ShowAdButton(bool on);
    // Today in the calendar clock's local time.
    std::chrono::year_month_day Today() const;

    std::vector<Day> days;
    // The play-with-ad reward action: made on first use and reused.
    static inline std::function<void()> adAction;
};
