#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/UiInput.h"

namespace pf {

namespace {
Engine*& CurrentEngine() {
    static Engine* e = nullptr;
    return e;
}
}  // namespace

Engine::Engine(EngineConfig config) : random_(config.seed) {
    physics_ = std::make_unique<PhysicsWorld>(*this, config.gravity);
    services_.AttachClock(&clock_);
    if (config.makeCurrent) CurrentEngine() = this;
}

Engine::~Engine() {
    // Destroy everything while the physics world is still alive; it frees its bodies itself.
    physics_->Close();
    for (auto& r : roots_) DestroyRecursive(*r);
    roots_.clear();
    components_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    // Work handed over for this engine's objects must never run: they are gone.
    services_.replies.Drop();
    ThreadDispatcher::Unbind(dispatcher_.get());
    dispatcher_->Clear();
    services_.AttachClock(nullptr);
    if (CurrentEngine() == this) CurrentEngine() = nullptr;
}

Engine* Engine::Current() {
    return CurrentEngine();
}

GameObject& Engine::CreateObject(const std::string& name) {
    roots_.push_back(std::make_unique<GameObject>(*this, name));
    return *roots_.back();
}

void Engine::RegisterComponent(Component& c) {
    c.serial_ = nextSerial_++;
    components_.push_back(&c);
}

void Engine::Listen(Component& c, bool on) {
    auto place = [&c](std::vector<Component*>& list) {
        return std::lower_bound(list.begin(), list.end(), c.serial_,
                                [](const Component* a, uint64_t s) { return a->serial_ < s; });
    };
    for (auto [list, skip] :
         {std::pair{&updaters_, c.skip_.update}, std::pair{&lateUpdaters_, c.skip_.late}}) {
        if (skip) continue;
        auto at = place(*list);
        if (on)
            list->insert(at, &c);
        else if (at != list->end() && *at == &c)
            list->erase(at);
    }
}

void Engine::ActivateComponent(Component& c) {
    if (c.dead_ || !c.object_->activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.dead_ && c.object_->activeInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        Listen(c, true);
        c.OnEnable();
    }
    if (!c.started_ && c.enabled_) pendingStarts_.push_back(&c);
}

void Engine::DeactivateComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Listen(c, false);
    c.OnDisable();
}

void Engine::RunPendingStarts() {
    if (pendingStarts_.empty()) return;
    // Starts may make new objects whose starts join the queue and run in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c->dead_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Engine::DestroyRecursive(GameObject& obj) {
    if (obj.destroyed_) return;
    for (auto& c : obj.components_)
        if (!c->dead_) DeactivateComponent(*c);
    for (auto& ch : obj.children_) DestroyRecursive(*ch);
    obj.destroyed_ = true;
    obj.activeInHierarchy_ = false;
    for (auto& c : obj.components_) {
        if (c->dead_) continue;
        c->dead_ = true;
        c->OnDestroy();
        scheduler_.DropOwner(c.get());
    }
    tweens_.DropTarget(&obj);
    std::erase(survivors_, &obj);
    garbage_ = true;
}

void Engine::Destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    DestroyRecursive(obj);
}

void Engine::Destroy(Component& c) {
    if (c.dead_) return;
    DeactivateComponent(c);
    c.dead_ = true;
    c.OnDestroy();
    scheduler_.DropOwner(&c);
    garbage_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    if (std::find(survivors_.begin(), survivors_.end(), root) == survivors_.end()) survivors_.push_back(root);
}

bool Engine::SurvivesLoads(const GameObject& obj) const {
    const GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    return std::find(survivors_.begin(), survivors_.end(), root) != survivors_.end();
}

GameObject* Engine::Find(const std::string& name) {
    for (auto& r : roots_) {
        if (!r->activeInHierarchy()) continue;
        if (GameObject* f = r->FindDeep(name); f && f->activeInHierarchy()) return f;
    }
    return nullptr;
}

void Engine::CollectGarbage() {
    if (!garbage_) return;
    garbage_ = false;
    // Before anything is freed: a component destroyed before its first frame is still queued to start.
    auto dead = [](Component* c) { return c->dead_; };
    std::erase_if(pendingStarts_, dead);
    std::erase_if(components_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::function<void(GameObject&)> sweep = [&](GameObject& o) {
        if (std::erase_if(o.components_, [](const std::unique_ptr<Component>& c) { return c->dead_; }))
            o.stayDirty_ = true;
        std::erase_if(o.children_, [](const std::unique_ptr<GameObject>& c) { return c->destroyed_; });
        for (auto& ch : o.children_) sweep(*ch);
    };
    std::erase_if(roots_, [](const std::unique_ptr<GameObject>& r) { return r->destroyed_; });
    for (auto& r : roots_) sweep(*r);
}

void Engine::RegisterScreen(int index, const std::string& name, ScreenBuilder builder) {
    screens_[index] = {name, std::move(builder)};
}

void Engine::LoadScreen(int index) {
    if (!screens_.count(index)) {
        Log::Error("No screen at build position " + std::to_string(index));
        return;
    }
    pendingLoad_ = index;
}

void Engine::LoadScreen(const std::string& name) {
    for (auto& [i, s] : screens_)
        if (s.first == name) return LoadScreen(i);
    Log::Error("No screen named \"" + name + "\"");
}

void Engine::LoadScreenNow(int index) {
    pendingLoad_ = index;
    PerformPendingLoad();
}

std::string Engine::currentScreenName() const {
    auto it = screens_.find(currentScreen_);
    return it == screens_.end() ? std::string() : it->second.first;
}

void Engine::PerformPendingLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    pendingLoad_ = -1;
    for (auto& r : roots_)
        if (!SurvivesLoads(*r)) DestroyRecursive(*r);
    CollectGarbage();
    currentScreen_ = index;
    ++screenLoads_;
    services_.trace->Emit("screen_loaded", {{"index", index}, {"name", screens_[index].first}});
    screens_[index].second(*this);
}

template <class Step>
void Engine::RunStep(std::vector<Component*>& list, bool Component::Skip::*skip, Step step) {
    bool unused = false;
    // In creation order. A step may switch components on or off, which puts them in or takes them out
    // of the list: the walk goes on after the place of the one that ran, so one switched on behind it
    // waits for the next frame and one switched on ahead of it runs in this one.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->skip_.*skip) {
            unused = true;
            continue;
        }
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        uint64_t serial = c->serial_;  // the step may even free c (a screen loaded at once)
        step(*c);
        if (i < list.size() && list[i] == c) continue;
        i = std::upper_bound(list.begin(), list.end(), serial,
                             [](uint64_t s, const Component* a) { return s < a->serial_; }) -
            list.begin();
        --i;  // the loop's step moves on to it
    }
    if (unused) std::erase_if(list, [skip](Component* c) { return c->skip_.*skip || c->dead_; });
}

void Engine::Frame(double realSeconds) {
    clock_.BeginFrame(realSeconds);
    // 0. Outside services whose answers are due call back (from threads of their own).
    services_.replies.Deliver();
    input_.BeginFrame();
    // 1. Input: a tap on a UI control goes to the control and not to the board.
    if (input_.tapThisFrame()) DispatchUiTap(*this, input_.mousePosition());
    RunPendingStarts();
    // 2. Physics in fixed steps of game time, triggers delivered after each step.
    physics_->Advance(clock_.deltaTime());
    RunPendingStarts();
    // 3. Update.
    RunStep(updaters_, &Component::Skip::update, [](Component& c) { c.Update(); });
    RunPendingStarts();
    // 4. Routines and delayed calls.
    scheduler_.Step();
    // 5. Tweens.
    tweens_.Step();
    // 6. Late step.
    RunStep(lateUpdaters_, &Component::Skip::late, [](Component& c) { c.LateUpdate(); });
    // 7. What other threads handed to the main thread.
    dispatcher_->RunPending();
    services_.Poll();
    CollectGarbage();
    // 8. A requested screen load happens between frames.
    PerformPendingLoad();
}

}  // namespace pf
