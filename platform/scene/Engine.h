// One running game: the objects of the current screen and the survivors, the game clock, the scheduler
// of routines and delayed calls, tweens, physics, input and the services. Runs the frame loop:
//   starts -> physics fixed steps (+ trigger delivery) -> Update -> routines and delayed calls ->
//   tweens -> LateUpdate -> main-thread dispatcher -> deferred destruction -> requested screen load.
// Single-threaded: everything here is touched only from the main thread, except the dispatcher, which
// other threads feed.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ThreadDispatcher.h"
#include "platform/services/Services.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tweener.h"

namespace pf {

struct EngineConfig {
    uint64_t seed = 1;
    Vec2 gravity{0, -9.81f};
    // Whether the engine becomes Current(): false for an engine run beside the program's own (on a
    // worker, or between its frames), which must leave Current() as it is.
    bool makeCurrent = true;
};

class Engine {
  public:
    using ScreenBuilder = std::function<void(Engine&)>;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the running game uses (set by the constructor, cleared by the destructor).
    static Engine* Current();

    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweener& tweens() { return tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Services& services() { return services_; }
    ThreadDispatcher& dispatcher() { return *dispatcher_; }
    // Kept by callbacks that may outlive a frame of this engine.
    std::shared_ptr<ThreadDispatcher> dispatcherPtr() { return dispatcher_; }

    // Objects. New roots belong to the current screen unless marked to survive loads.
    GameObject& CreateObject(const std::string& name);
    void Destroy(GameObject& obj);
    void Destroy(Component& comp);
    void DontDestroyOnLoad(GameObject& obj);
    bool SurvivesLoads(const GameObject& obj) const;
    GameObject* Find(const std::string& name);  // active roots and their descendants
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    template <class T>
    T* FindObjectOfType() {
        for (Component* c : components_)
            if (!c->destroyed() && !c->gameObject().destroyed())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Screens by build position and name. A load requested during a frame happens at its end.
    void RegisterScreen(int index, const std::string& name, ScreenBuilder builder);
    void LoadScreen(int index);
    void LoadScreen(const std::string& name);
    void LoadScreenNow(int index);
    int currentScreen() const { return currentScreen_; }
    std::string currentScreenName() const;
    int screenLoads() const { return screenLoads_; }

    // One frame of `realSeconds` (the clock's rate scales it to game time).
    void Frame(double realSeconds);
    // Runs Start of components that have not started yet (creation order).
    void RunPendingStarts();

    // Bumped on every transform change, so physics knows when to move the bodies that follow objects.
    uint64_t transformEpoch() const { return transformEpoch_; }
    void BumpTransformEpoch() { ++transformEpoch_; }

    // Called by GameObject and Component.
    void RegisterComponent(Component& c);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);

  private:
    void DestroyRecursive(GameObject& obj);
    // Puts `c` in (on) or takes it out of the step lists of the moments it handles.
    void Listen(Component& c, bool on);
    void CollectGarbage();
    void PerformPendingLoad();
    template <class Step>
    void RunStep(std::vector<Component*>& list, bool Component::Skip::*skip, Step step);

    Clock clock_;
    Scheduler scheduler_{clock_};
    Tweener tweens_{clock_};
    std::unique_ptr<PhysicsWorld> physics_;
    Input input_;
    Random random_;
    std::shared_ptr<ThreadDispatcher> dispatcher_ = std::make_shared<ThreadDispatcher>();
    Services services_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; dropped at the end of the frame once destroyed
    // The components that are on (OnEnable ran without OnDisable) and whose per-frame and late steps may
    // still do something, in creation order: a settled board's many idle objects never cost a visit. One
    // whose class does not override the step leaves the list after its first call.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    uint64_t nextSerial_ = 1;
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> survivors_;
    bool garbage_ = false;
    std::map<int, std::pair<std::string, ScreenBuilder>> screens_;
    int currentScreen_ = -1;
    int pendingLoad_ = -1;
    int screenLoads_ = 0;
    uint64_t transformEpoch_ = 1;
};

}  // namespace pf
