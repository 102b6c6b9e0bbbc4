/*
 * Builds the daily challenge grid, tracks the chosen day, fills the reward bar and starts daily
 * levels. Opening the panel or returning to the current month rebuilds the cells from the won list
 * in GameConstants, and today becomes the choice. A tap on a cell replaces that choice in
 * GameConstants::currentChallenge, which PlayLevel later reads and checks against the date again.
 * A change of month must clear the won list before cells are built, because each cell looks up its
 * own win while it is constructed.
 */
#include "daily/Calendar.h"

#include <algorithm>

#include "ads/MaxAdsManager.h"
#include "daily/DailyDates.h"
#include "levels/GameEvents.h"
#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweener.h"
#include "state/GameConstants.h"

namespace {

using GC = GameConstants;

const bool kReset = pf::RunStatics::Register([] { Calendar::Instance = nullptr; });

// A cell's colour doubles as its state, so these comparisons rely on UpdateColor being given one
// of the four constants. Any other colour would read as open.
const char* LookName(pf::Color c) {
    if (c == Calendar::kFinished) return "finished";
    if (c == Calendar::kSelected) return "selected";
    if (c == Calendar::kLocked) return "locked";
    return "open";
}

// The mark that tells a look apart without its colour.
const char* LookMark(pf::Color c) {
    if (c == Calendar::kFinished) return "check";
    if (c == Calendar::kSelected) return "day_ring";
    if (c == Calendar::kLocked) return "lock";
    return "";
}

// Returns early when the state already matches, so the trace records real changes only.
void Shown(pf::GameObject* e, bool on) {
    if (!e || e->activeSelf() == on) return;
    e->SetActive(on);
    if (pf::Engine* engine = pf::Engine::Current())
        engine->services().trace->Emit(on ? "panel_shown" : "panel_hidden", {{"panel", e->name()}});
}

// Accepts a null parent and a missing child, so lookups can be chained on cells that a layout
// leaves out.
pf::GameObject* Child(pf::GameObject* o, int i) {
    return o && i < o->childCount() ? o->GetChild(i) : nullptr;
}

}  // namespace

// ---- Calendar.Day ----

Calendar::Day::Day(int dayIndex, pf::Color color, pf::GameObject* cell, int month)
    : dayColor(color),
      obj(cell),
      btn(cell ? cell->GetComponent<pf::Button>() : nullptr),
      challenge(dayIndex, month, false) {
    // CheckCompleted comes last: it may replace the colour just set with the finished one, and it
    // matches on the day index stored in the challenge.
    UpdateColor(color);
    UpdateDay(dayIndex);
    CheckCompleted();
}

void Calendar::Day::UpdateColor(pf::Color newColor) {
    dayColor = newColor;
    // The look is recorded even without an element, since UpdateBtns and Report read dayColor.
    if (!obj) return;
    if (auto* img = obj->GetComponent<pf::Image>()) img->color = newColor;
    if (pf::GameObject* mark = Child(obj, 2)) {
        const std::string sprite = LookMark(newColor);
        if (auto* img = mark->GetComponent<pf::Image>()) img->sprite = sprite;
        mark->SetActive(!sprite.empty());
    }
}

void Calendar::Day::UpdateDay(int newDayNum) {
    challenge.challengeDay = newDayNum;
    // Day indexes count from 0 and labels from 1: index 14 is shown as 15.
    if (pf::GameObject* label = Child(obj, 0))
        if (auto* t = label->GetComponent<pf::Text>()) t->text = std::to_string(newDayNum + 1);
}

void Calendar::Day::CheckCompleted() {
    // Wins are matched by day alone, without the month. That holds because UpdateCalendar empties
    // the list when the month number changes.
    for (const Challenge& c : GC::Instance().dailyCompletedLevels)
        if (c.completed && c.challengeDay == challenge.challengeDay) {
            challenge.completed = true;
            UpdateColor(kFinished);
            return;
        }
}

// ---- Calendar ----

void Calendar::Awake() {
    Instance = this;
}

void Calendar::OnDestroy() {
    // A calendar that has since taken over Instance keeps it when an older one is destroyed.
    if (Instance == this) Instance = nullptr;
}

std::chrono::year_month_day Calendar::Today() const {
    return std::chrono::year_month_day{
        std::chrono::floor<std::chrono::days>(engine().services().calendar->Now())};
}

void Calendar::OnEnable() {
    ShowAdButton(false);
    const auto today = Today();
    // Must run before UpdateBar: it may clear last month's wins, and the bar would otherwise be
    // filled, and a tier perhaps paid, from the old count.
    UpdateCalendar(int(today.year()), int(unsigned(today.month())));
    UpdateBar();
    Report();
}

void Calendar::Header(int year, int month) {
    // Set even when there is no label: SwitchMonth steps from this month, and ChooseDay uses it to
    // tell whether the grid shows the current one.
    currDate = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
    if (MonthAndYear) {
        std::string header =
            engine().services().calendar->MonthName(std::chrono::month{static_cast<unsigned>(month)}) + " " +
            std::to_string(year);
        if (MonthAndYear->text != header)
            engine().services().trace->Emit(
                "text", {{"element", MonthAndYear->gameObject().name()}, {"text", header}});
        MonthAndYear->text = header;
    }
}

void Calendar::UpdateCalendar(int year, int month) {
    GC& gc = GC::Instance();
    days.clear();
    // Only the month number is compared: the same month a year later keeps its progress.
    if (month != gc.rewardMonth) {
        pf::Log::Info("Calendar: a new month (" + std::to_string(month) + "); last month's progress cleared");
        ResetChallenges();
        gc.rewardMonth = month;
    }
    Header(year, month);
    const auto today = Today();
    const int todayMonth = int(unsigned(today.month()));
    const int S = daily::GetMonthStartDay(year, month);
    const int D = daily::GetTotalNumberOfDays(year, month);
    const int T = int(unsigned(today.day()));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            // The cell's day index, negative before the 1st. With S = 3 (the 1st is a Wednesday),
            // row 0 column 3 gives 0 and row 2 column 3 gives 14, the 15th.
            const int k = 7 * r + c - S;
            pf::GameObject* cell = Child(weeks[r], c);
            const bool inMonth = k >= 0 && k < D;
            const bool open = inMonth && k < T;
            // Cells outside the month are added too, so that a position in days always equals 7 *
            // r + c.
            days.emplace_back(k, open ? kOpen : kLocked, cell, todayMonth);
            Day& day = days.back();
            if (day.btn) {
                // The cell elements are reused by every build, so listeners from the previous one
                // must go or a tap would run them as well.
                day.btn->onClick.clear();
                day.btn->interactable = open;
                if (open) {
                    // The listener keeps an index, not a reference, because days can reallocate as
                    // it grows and would leave a reference dangling.
                    const size_t index = days.size() - 1;
                    day.btn->AddListener([this, index] { ChooseDay(index); });
                }
            }
            if (cell) cell->SetActive(inMonth);
            if (pf::GameObject* marker = Child(cell, 1)) marker->SetActive(false);
        }
    }
    if (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} ==
        today.year() / today.month()) {
        // Inverts the index formula above: for T = 15 and S = 3 it picks element 17, which is row
        // 2, column 3.
        Day& t = days[static_cast<size_t>(T + S - 1)];
        t.UpdateColor(kFinished);
        SetPlayText("Finished");
        // Stores today as the default choice, so the play button works before any cell is tapped.
        GC::currentChallenge = t.challenge;
        if (!t.challenge.completed) {
            t.UpdateColor(kSelected);
            if (pf::GameObject* marker = Child(t.obj, 1)) marker->SetActive(true);
            SetPlayText("Play");
        }
    }
}

void Calendar::ShowOtherMonth(int year, int month) {
    days.clear();
    Header(year, month);
    const int S = daily::GetMonthStartDay(year, month);
    const int D = daily::GetTotalNumberOfDays(year, month);
    const int todayMonth = int(unsigned(Today().month()));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const int k = 7 * r + c - S;
            pf::GameObject* cell = Child(weeks[r], c);
            // Built without the finished marks: the kept progress belongs to the current month.
            days.emplace_back(-1, kLocked, cell, todayMonth);
            Day& day = days.back();
            // The real index is set only after construction, where wins are matched. Passing k to
            // the constructor would mark the 5th of this month finished because the 5th of the
            // current month was won.
            day.UpdateDay(k);
            if (day.btn) {
                day.btn->onClick.clear();
                day.btn->interactable = false;
            }
            if (cell) cell->SetActive(k >= 0 && k < D);
            if (pf::GameObject* marker = Child(cell, 1)) marker->SetActive(false);
        }
    ShowAdButton(false);
}

void Calendar::SwitchMonth(int direction) {
    // A direction of 0 counts as forward. The year rolls over with the month: one step on from
    // December is January of the next year.
    currDate = daily::AddMonths(currDate, direction < 0 ? -1 : 1);
    const auto today = Today();
    const int y = int(currDate.year()), m = int(unsigned(currDate.month()));
    if (currDate == today.year() / today.month()) {
        ShowAdButton(false);
        UpdateCalendar(y, m);
    } else {
        ShowOtherMonth(y, m);
    }
    Report();
}

// Undoes the previous selection before a new one. A completed day returns to finished and an
// unfinished one to open, which suits it because only usable cells can be selected.
void Calendar::UpdateBtns() {
    for (Day& d : days) {
        if (d.challenge.completed) d.UpdateColor(kFinished);
        if (d.dayColor == kSelected) d.UpdateColor(kOpen);
    }
}

void Calendar::ChooseDay(size_t index) {
    if (index >= days.size()) return;
    UpdateBtns();
    Day& d = days[index];
    GC::currentChallenge = d.challenge;
    d.UpdateColor(kSelected);
    // Starts from the state with nothing to play; the branches below add the play text or the ad
    // button where the day allows it.
    SetPlayText("Finished");
    ShowAdButton(false);
    if (pf::GameObject* marker = Child(d.obj, 1)) marker->SetActive(false);
    // Judged against the date of the tap, as PlayLevel judges it: the grid may have been built before
    // midnight, even in a month that has ended since.
    const auto today = Today();
    const bool thisMonth = currDate == today.year() / today.month();
    const int T = int(unsigned(today.day()));
    auto isToday = [&](const Day& day) { return thisMonth && day.challenge.challengeDay == T - 1; };
    // A play marker left on a cell that is no longer today goes.
    for (Day& other : days)
        if (!isToday(other))
            if (pf::GameObject* marker = Child(other.obj, 1)) marker->SetActive(false);
    if (!d.challenge.completed) {
        // With T = 15, index 14 is today and gets the marker, while indexes 0 to 13 get the ad
        // button.
        if (isToday(d)) {
            if (pf::GameObject* marker = Child(d.obj, 1)) marker->SetActive(true);
            SetPlayText("Play");
        } else if (thisMonth && d.challenge.challengeDay < T - 1) {
            ShowAdButton(true);
        }
        // A day of a month that has ended can be played neither way.
    }
    Report();
}

int Calendar::GetRangeOfLevel(int n) const {
    for (size_t i = 0; i < levelRange.size(); ++i) {
        const LevelRange& r = levelRange[i];
        if (r._levelMax <= r._levelMin) continue;  // a tier with no width holds no count
        // The lower bound is exclusive and the upper inclusive. With tiers 0 to 5 and 5 to 10, a
        // count of 5 is still in the first tier, which lets UpdateBar see its top reached; a count
        // of 0 is in none.
        if (n > r._levelMin && n <= r._levelMax) return static_cast<int>(i);
    }
    return -1;
}

void Calendar::UpdateBar() {
    GC& gc = GC::Instance();
    const int L = static_cast<int>(levelRange.size());
    const int C = static_cast<int>(gc.dailyCompletedLevels.size());
    int i = GetRangeOfLevel(C);
    if (i < 0) {
        // Measured against the first tier that has a width.
        for (int j = 0; j < L && i < 0; ++j)
            if (levelRange[j]._levelMax > levelRange[j]._levelMin) i = j;
    }
    float fill = 0;
    if (i >= 0) {
        const LevelRange& r = levelRange[static_cast<size_t>(i)];
        fill = static_cast<float>(i) / static_cast<float>(L);
        // Each tier takes an equal share of the bar, split evenly over its wins. With three tiers
        // and a count of 7 in the second, 5 to 10, the fill is 1/3 plus two steps of 1/15, about
        // 0.47.
        const float step = (1.0f / static_cast<float>(L)) / static_cast<float>(r._levelMax - r._levelMin);
        for (int n = r._levelMin; n < C; ++n) fill += step;
    }
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (barToFill) barToFill->fill = fill;
    // The claimed list keeps a tier from being paid again each time the panel opens at the same
    // count.
    if (i >= 0 && C == levelRange[static_cast<size_t>(i)]._levelMax &&
        std::find(gc.rewardsClaimed.begin(), gc.rewardsClaimed.end(), i) == gc.rewardsClaimed.end())
        CollectReward(i);
}

// The index must be a valid tier; UpdateBar, the caller, ensures it.
void Calendar::CollectReward(int index) {
    const LevelRange& r = levelRange[static_cast<size_t>(index)];
    if (r.rewardObj) {
        pf::TweenDef shake;
        shake.kind = pf::TweenKind::Shake;
        shake.to = r.rewardObj->position();
        shake.duration = 1.5f;
        shake.strength = pf::UiSize(10, 10).x;
        shake.vibrato = 7;
        engine().tweens().Add(*r.rewardObj, shake);
    }
    GC::Instance().rewardsClaimed.push_back(index);
    engine().services().trace->Emit("tier_paid", {{"tier", index}, {"reward", r.rewardVal}});
    if (screen) screen->ChallengeReward(r.rewardVal);
}

void Calendar::ResetChallenges() {
    GC& gc = GC::Instance();
    gc.dailyCompletedLevels.clear();
    // Cleared together with the wins, so that the tiers can be paid again in the new month.
    gc.rewardsClaimed.clear();
    days.clear();
    UpdateBar();
}

void Calendar::UpdateCompleteLevels() {
    // The bar counts entries, not distinct days, so each call raises the count by one whatever day
    // the entry names.
    GC::Instance().dailyCompletedLevels.emplace_back(1, 1, true);
    UpdateBar();
}

void Calendar::PlayLevel(bool withAd) {
    if (!GC::currentChallenge || GC::currentChallenge->completed) return;
    const auto today = Today();
    const Challenge& chosen = *GC::currentChallenge;
    const bool ofThisMonth = chosen.challengeMonth == int(unsigned(today.month()));
    const bool isToday = ofThisMonth && chosen.challengeDay == int(unsigned(today.day())) - 1;
    if (!withAd) {
        if (!isToday) {
            pf::Log::Info("Calendar: an earlier day plays after a rewarded ad, not from the play button");
            return;
        }
        if (screen) screen->StartDailyLevel();
        return;
    }
    // The ad path takes only earlier days of this month; today is refused here because it plays
    // from the other button.
    if (!ofThisMonth || chosen.challengeDay >= int(unsigned(today.day())) - 1) return;
    if (!adAction) {
        // Captures nothing and reads the choice and Instance when it runs, so one stored callback
        // serves every later choice and copes with a calendar destroyed while the ad was showing.
        adAction = [] {
            if (!GC::currentChallenge) return;
            const std::string n = "Day_" + std::to_string(GC::currentChallenge->challengeDay + 1);
            GameEvents::Event("Daily_Challenge", "Started_WithAd", n);
            GameEvents::Design("Daily_Challenge: Started_WithAd: " + n);
            if (Instance && Instance->screen) Instance->screen->StartDailyLevel();
        };
    }
    MaxAdsManager::Instance().ShowRewardedAd(adAction);
}

void Calendar::SetPlayText(const std::string& text) {
    if (!playText) return;
    if (playText->text != text)
        engine().services().trace->Emit("text", {{"element", playText->gameObject().name()}, {"text", text}});
    playText->text = text;
}

void Calendar::ShowAdButton(bool on) {
    Shown(playAdBtn, on);
}

void Calendar::Report() const {
    nlohmann::json cells = nlohmann::json::array();
    int first = -1, marker = 0;
    for (size_t n = 0; n < days.size(); ++n) {
        const Day& d = days[n];
        // Hidden cells are skipped, so firstCell is the grid position of the 1st and the list
        // holds only days of the month on show.
        if (!d.obj || !d.obj->activeSelf()) continue;
        if (first < 0) first = static_cast<int>(n);
        // Gives entries such as "15:selected:usable".
        std::string cell = std::to_string(d.challenge.challengeDay + 1) + ":" + LookName(d.dayColor);
        if (d.btn && d.btn->interactable) cell += ":usable";
        cells.push_back(cell);
        if (pf::GameObject* m = Child(d.obj, 1); m && m->activeSelf()) marker = d.challenge.challengeDay + 1;
    }
    nlohmann::json chosen = nullptr;
    if (GC::currentChallenge)
        chosen = {{"day", GC::currentChallenge->challengeDay + 1},
                  {"month", GC::currentChallenge->challengeMonth},
                  {"completed", GC::currentChallenge->completed}};
    engine().services().trace->Emit("calendar", {{"month", MonthAndYear ? MonthAndYear->text : ""},
                                                 {"firstCell", first},
                                                 {"days", cells.size()},
                                                 {"cells", cells},
                                                 {"marker", marker},
                                                 {"chosen", chosen},
                                                 {"playText", playText ? playText->text : ""},
                                                 {"adButton", playAdBtn && playAdBtn->activeSelf()},
                                                 {"fill", barToFill ? barToFill->fill : 0.0f},
                                                 {"won", GC::Instance().dailyCompletedLevels.size()},
                                                 {"tiersPaid", GC::Instance().rewardsClaimed}});
}
