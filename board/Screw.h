// A screw resting in its hole or lifted by the controller. Child 0 is its inner sprite, child 1 the
// highlight overlay, child 2 the tap target (InnerScrew).
#pragma once
#include "board/NutColor.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

class Hole;

class Screw : public pf::Component {
  public:
    pf::Vec3 currentPos;
    pf::Vec3 Zoffset{0, 0, -0.1f};
    Hole* screwHole = nullptr;
    pf::Animator* screwAnim = nullptr;
    NutColor screwColor = NutColor::White;
    bool isWrong = false;
    pf::GameObject* _inner = nullptr;
    pf::SpriteRenderer* screwTop = nullptr;
    pf::SpriteRenderer* screwInner = nullptr;

    void Start() override;
    void OnEnable() override;
    // A screw that goes while lifted (its part's layout is replaced) is no longer the controller's.
    void OnDestroy() override;
    void SetScrewColor();
    void OpenScrewAnim();
    void CloseScrewAnim();
    void Disselect();
    void PutInHole(Hole* hole);
    void Highlight();
    void NormalizeScrew();

    // Enables or disables the screw's collider and its tap target's collider.
    void SetCollidersEnabled(bool on);
    bool lifted() const;
};
