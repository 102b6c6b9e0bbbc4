// Haptics stand-in: pulses are reported to the trace while the switch is on (on by default, as on phones).
#pragma once
#include "platform/core/Trace.h"
#include "platform/haptics/Haptics.h"

namespace pf {

class StandInHaptics : public IHaptics {
  public:
    explicit StandInHaptics(Trace*& trace) : trace_(trace) {}
    void Medium() override {
        if (on_) trace_->Emit("haptic", {{"kind", "medium"}});
    }
    void Rigid() override {
        if (on_) trace_->Emit("haptic", {{"kind", "rigid"}});
    }
    void SetEnabled(bool on) override { on_ = on; }
    bool enabled() const override { return on_; }

  private:
    Trace*& trace_;
    bool on_ = true;
};

}  // namespace pf
