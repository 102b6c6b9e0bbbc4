// Runs the timed routines and delayed calls of one engine. Each entry belongs to an owner component and
// is dropped when that owner goes away. Waits that have passed resume in the routine step of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

namespace pf {

class Component;

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    // Starts a routine: it runs at once up to its first wait.
    void Start(Component* owner, Routine routine);
    void Invoke(Component* owner, const std::string& name, double seconds, std::function<void()> fn);
    void CancelInvoke(Component* owner, const std::string& name);
    bool IsInvoking(const Component* owner, const std::string& name) const;
    void StopRoutines(Component* owner);
    // Drops everything the owner has (routines and delayed calls).
    void DropOwner(Component* owner);
    // Resumes routines and runs delayed calls whose wait has passed.
    void Step();

    size_t routineCount() const;
    size_t invokeCount() const;

  private:
    struct Running {
        Component* owner;
        Routine routine;
        double wakeGame = 0, wakeReal = 0;
        uint64_t startFrame = 0;
        bool dead = false;
    };
    struct Delayed {
        Component* owner;
        std::string name;
        double due;
        std::function<void()> fn;
        uint64_t id;
        bool dead = false;
    };
    void Arm(Running& r);
    bool Ready(Running& r) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Running>> routines_;
    std::vector<Delayed> delayed_;
    uint64_t nextId_ = 1;
};

}  // namespace pf
