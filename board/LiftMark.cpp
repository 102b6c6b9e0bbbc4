/*
 * Shows the ring at the lifted screw's hole and hides it when no screw is lifted or the screw has
 * no hole.
 */
#include "board/LiftMark.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

void LiftMark::Start() {
    if (mark) mark->SetEnabled(false);
}

void LiftMark::LateUpdate() {
    if (!mark) return;
    Screw* lifted = Controller::Instance ? Controller::Instance->selectedScrew : nullptr;
    Hole* from = lifted ? lifted->screwHole : nullptr;
    mark->SetEnabled(from != nullptr);
    if (!from) return;
    pf::Vec3 at = from->gameObject().position();
    // Only x and y follow the hole; the mark keeps its own z.
    gameObject().SetPosition({at.x, at.y, gameObject().position().z});
}
