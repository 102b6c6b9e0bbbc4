// Base of the services that exist once and survive screen loads. Instance() returns the registered
// instance, else finds one among the loaded objects, else makes an object named after the class. A later
// copy destroys its whole object when it is created; a program start again forgets the instance. T must
// provide `static const char* ClassName()`.
#pragma once
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

template <class T>
class GenericSingletonClass : public pf::Component {
  public:
    static T& Instance() {
        (void)resetRegistered_;
        if (instance && !instance->gameObject().destroyed()) return *instance;
        instance = nullptr;
        pf::Engine& engine = *pf::Engine::Current();
        if (T* found = engine.FindObjectOfType<T>()) {
            instance = found;
            engine.DontDestroyOnLoad(found->gameObject());
            return *found;
        }
        pf::GameObject& obj = engine.CreateObject(T::ClassName());
        return obj.AddComponent<T>();  // its creation step registers it
    }
    static bool Exists() { return instance && !instance->gameObject().destroyed(); }
    // Forgets the registered instance without touching it (program restart, after its engine is gone).
    static void ForgetInstance() { instance = nullptr; }

    void Awake() final {
        (void)resetRegistered_;
        engine().services().device->SetScreenNeverSleeps(true);
        if (instance && instance != this && !instance->gameObject().destroyed()) {
            duplicate_ = true;
            engine().Destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        engine().DontDestroyOnLoad(gameObject());
        AwakeSingleton();
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
        if (!duplicate_) DestroySingleton();
    }
    bool duplicate() const { return duplicate_; }

  protected:
    // The creation moment of the one registered instance.
    virtual void AwakeSingleton() {}
    virtual void DestroySingleton() {}
    static inline T* instance = nullptr;

  private:
    // Program start again (pf::RunStatics) forgets the instance, one registration per service type.
    static inline const bool resetRegistered_ = pf::RunStatics::Register([] { instance = nullptr; });
    bool duplicate_ = false;
};
