// The game clock: game time runs at `rate` times real time; rate 0 stops physics, routines, delayed calls
// and game-time tweens. Advanced only by the frame loop, never read from the wall clock. While held (a
// full-screen ad covers the app, which a phone pauses) game time stands still whatever the rate.
#pragma once
#include <cstdint>

namespace pf {

class Clock {
  public:
    float rate() const { return rate_; }
    void SetRate(float r) { rate_ = r < 0 ? 0 : r; }
    bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    double time() const { return time_; }          // game seconds since start
    double realTime() const { return realTime_; }  // real seconds since start
    float deltaTime() const { return delta_; }     // game seconds of this frame
    float unscaledDeltaTime() const { return realDelta_; }
    uint64_t frameCount() const { return frames_; }

    // Called once at the start of each frame by the frame loop.
    void BeginFrame(double realSeconds) {
        realDelta_ = static_cast<float>(realSeconds);
        const double rate = held_ ? 0.0 : rate_;
        delta_ = static_cast<float>(realSeconds * rate);
        realTime_ += realSeconds;
        time_ += realSeconds * rate;
        ++frames_;
    }

  private:
    float rate_ = 1.0f;
    bool held_ = false;
    double time_ = 0, realTime_ = 0;
    float delta_ = 0, realDelta_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace pf
