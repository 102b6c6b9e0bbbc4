#include "board/LockView.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "platform/scene/GameObject.h"

void LockView::Start() {
    hole_ = gameObject().GetComponentInParent<Hole>();
}

void LockView::LateUpdate() {
    pf::GameObject* badge = gameObject().GetChild(0);
    if (!badge || !hole_) return;
    // screwAvailable stays set while the hole's screw is in the air: the badge goes with the screw.
    Screw* lifted = Controller::Instance ? Controller::Instance->selectedScrew : nullptr;
    bool resting = hole_->screwAvailable && !(lifted && lifted->screwHole == hole_);
    if (badge->activeSelf() != resting) badge->SetActive(resting);
}

bool LockView::badgeShown() const {
    pf::GameObject* badge = gameObject().GetChild(0);
    return badge && badge->activeSelf();
}
