// Audio without a device: every clip and music change is reported to the trace.
#pragma once
#include "platform/audio/Audio.h"
#include "platform/core/Trace.h"

namespace pf {

class RecordingAudio : public IAudio {
  public:
    explicit RecordingAudio(Trace*& trace) : trace_(trace) {}
    void PlayOneShot(const std::string& clip) override { trace_->Emit("sound", {{"clip", clip}}); }
    void PlayMusic(const std::string& clip, bool loop) override {
        playing_ = true;
        trace_->Emit("music", {{"clip", clip}, {"loop", loop}, {"playing", true}});
    }
    void StopMusic() override {
        if (playing_) trace_->Emit("music", {{"playing", false}});
        playing_ = false;
    }
    bool musicPlaying() const override { return playing_; }

  private:
    Trace*& trace_;
    bool playing_ = false;
};

}  // namespace pf
