// What the daily challenges ask of the screen they sit on: the screen controller implements it and the
// gameplay screen wires it into the calendar and the activation.
#pragma once

class DailyScreen {
  public:
    virtual ~DailyScreen() = default;
    // Starts the daily level of the chosen calendar day (or its tutorial first).
    virtual void StartDailyLevel() = 0;
    // Pays a reward tier's tickets with the reward flight.
    virtual void ChallengeReward(int val) = 0;
    // The day of the month at an activation.
    virtual void UpdateDailyChallenge(int day) = 0;
};
