// An object of a screen: name, tag, active flag, transform (local position and Euler angles relative to
// its parent), ordered children and components. Parents own their children; roots are owned by the Engine.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace pf {

class Engine;

class GameObject {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool destroyed() const { return destroyed_; }

    // Transform. Positions are world space unless named Local; angles are Euler degrees.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p);
    // World Euler angles, each wrapped to [0, 360).
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    // Z rotation in degrees in world space, unwrapped (sum of the chain).
    float worldRotationZ() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(const std::string& childName) const;  // direct children only
    GameObject* FindDeep(const std::string& objName);           // this or any descendant
    // Makes a new child at the end of the children list (inactive parents make it inactive in hierarchy).
    GameObject& CreateChild(const std::string& childName);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        owned->skip_ = Component::UnusedMoments<T>();
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) {
        if (auto* t = GetComponent<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    Engine& engine() const { return *engine_; }

    // Engine-internal: the components here that handle trigger stay, in order (made again after a
    // component is added or removed).
    const std::vector<Component*>& StayHandlers() {
        return stayDirty_ ? RebuildStayHandlers() : stayHandlers_;
    }

  private:
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> c);
    const std::vector<Component*>& RebuildStayHandlers();
    void PropagateActivation(bool nowActive);
    void RefreshHierarchyFlag();
    void OnTransformSet();
    friend class PhysicsWorld;
    // Pose written back by the physics after a step: does not re-enter the physics.
    void SetPoseFromPhysics(float x, float y, float rotZ);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    bool activeInHierarchy_ = true;  // cached: active, not destroyed, and so is every ancestor
    bool stayDirty_ = true;
    std::vector<Component*> stayHandlers_;
    Vec3 localPos_;
    Vec3 localEuler_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !dead_ && object_ && object_->activeInHierarchy();
}

}  // namespace pf
