/*
 * Decides what a tap on a screw does. With unScrew set the screw leaves the board; a tap on the
 * screw already lifted puts it back; otherwise the controller lifts the tapped one. Taps do
 * nothing before the game has started or while UiOpen is set.
 */
#include "board/InnerScrew.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/Screw.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Engine.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

void InnerScrew::Start() {
    _screw = gameObject().GetComponentInParent<Screw>();
}

void InnerScrew::ScrewClick() {
    if (!_screw) _screw = gameObject().GetComponentInParent<Screw>();
    Controller* ctl = Controller::Instance;
    if (!_screw || !ctl || !ctl->game || !ctl->game->IsGameStarted() || GameConstants::UiOpen) return;
    GameConstants::LastMoveTime = 0;
    if (GameConstants::unScrew) {
        // The unscrew booster takes the screw off the board instead of lifting it.
        SoundsManager::Instance().PlayOneShot("unScrewClip");
        pf::GameObject& screwObj = _screw->gameObject();
        if (Hole* hole = _screw->screwHole) {
            // Frees the hole before the screw goes: its joints are destroyed, releasing the planks
            // pinned there, and its collider is a trigger again.
            hole->DetachJointBody();
            hole->screwAvailable = false;
        }
        ctl->RemoveScrew(&screwObj);
        engine().services().trace->Emit("screw_removed", {{"screw", screwObj.name()}});
        engine().Destroy(screwObj);
    } else if (ctl->selectedScrew == _screw) {
        _screw->Disselect();
    } else {
        if (_screw->screwHole) _screw->currentPos = _screw->screwHole->gameObject().position();
        // Both colliders stay off while the screw is in the air; Disselect and PutInHole turn them
        // on again.
        if (auto* c = _screw->gameObject().GetComponent<pf::Collider2D>()) c->SetEnabled(false);
        if (auto* c = gameObject().GetComponent<pf::Collider2D>()) c->SetEnabled(false);
        ctl->SetectScrew(_screw);
        _screw->OpenScrewAnim();
        if (ctl->screen) ctl->screen->ShowTutorial(false);
    }
    ctl->ShowHitParticle();
    ctl->game->MediumHaptic();
}
