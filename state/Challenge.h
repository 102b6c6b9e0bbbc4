// One daily challenge of the current month: day (0 for the 1st), month, and whether it was completed.
#pragma once

struct Challenge {
    Challenge() = default;
    Challenge(int day, int month, bool done) : challengeDay(day), challengeMonth(month), completed(done) {}
    int challengeDay = 0;
    int challengeMonth = 0;
    bool completed = false;
    bool operator==(const Challenge&) const = default;
};
