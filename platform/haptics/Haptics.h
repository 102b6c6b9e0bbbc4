// The haptics service: medium and rigid impact pulses, dropped while its global switch is off.
#pragma once

namespace pf {

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    virtual void Medium() = 0;
    virtual void Rigid() = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual bool enabled() const = 0;
};

}  // namespace pf
