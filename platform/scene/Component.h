// Base of every behaviour attached to a GameObject. The engine calls the moments below; a component
// never owns its object. Moments: Awake (when first active), OnEnable/OnDisable, Start (once, before its
// first frame), Update, LateUpdate, trigger enter/stay/exit, OnDestroy.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/time/Routine.h"

namespace pf {

class GameObject;
class Engine;
class Collider2D;

class Component {
  public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions mark the moment as unused, so the frame loop stops calling it on this component.
    virtual void Update() { skip_.update = true; }
    virtual void LateUpdate() { skip_.late = true; }
    virtual void OnTriggerEnter2D(Collider2D&) { skip_.enter = true; }
    virtual void OnTriggerStay2D(Collider2D&) { skip_.stay = true; }
    virtual void OnTriggerExit2D(Collider2D&) { skip_.exit = true; }
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True when enabled and the object is active in the hierarchy and not destroyed. Inline (defined
    // in GameObject.h): the engine asks it of every listed component every frame.
    inline bool isActiveAndEnabled() const;
    bool destroyed() const { return dead_; }
    // Creation index in this engine: the order in which components were made, for deterministic orders.
    uint64_t serial() const { return serial_; }

    // Timed routine owned by this component: dropped when the component's object is destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    // Delayed call: runs fn after `seconds` of game time; dropped with this component's object.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool dead_ = false;           // destroyed; removed from its object at the end of the frame
    uint64_t serial_ = 0;

  public:
    // Moments found not to be overridden (engine-internal).
    struct Skip {
        bool update = false, late = false, enter = false, stay = false, exit = false;
    } skip_;
    // The moments class T leaves to this base: known when it is added, so the frame loop never visits
    // them, not even on objects that are inactive and so never get a first call.
    template <class T>
    static Skip UnusedMoments() {
        Skip s;
        s.update = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        s.late = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        s.enter = std::is_same_v<decltype(&T::OnTriggerEnter2D), void (Component::*)(Collider2D&)>;
        s.stay = std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D&)>;
        s.exit = std::is_same_v<decltype(&T::OnTriggerExit2D), void (Component::*)(Collider2D&)>;
        return s;
    }
};

}  // namespace pf
