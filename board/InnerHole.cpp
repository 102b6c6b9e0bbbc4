#include "board/InnerHole.h"

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/HoleRefusal.h"
#include "board/Screw.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"

void InnerHole::Start() {
    _hole = gameObject().GetComponentInParent<Hole>();
}

void InnerHole::HoleClick() {
    if (!_hole) _hole = gameObject().GetComponentInParent<Hole>();
    Controller* ctl = Controller::Instance;
    if (!_hole || !ctl || !ctl->game || !ctl->game->IsGameStarted() || GameConstants::UiOpen) return;
    BoardGame& game = *ctl->game;
    BoardScreen* screen = ctl->screen;
    Hole& hole = *_hole;
    GameConstants::LastMoveTime = 0;
    hole.joinBars = false;
    const bool open = hole.CheckHoleOpen();
    if (open && !hole.locked && ctl->selectedScrew) {
        Screw* lifted = ctl->selectedScrew;
        if (hole.screwAvailable) {
            lifted->Disselect();
            return;
        }
        ctl->ShowHitParticle();
        game.MediumHaptic();
        // Solid from now on: its trigger events stop, so barToAttach keeps the planks over it now.
        if (auto* c = hole.collider()) c->SetTrigger(false);
        if (&hole != lifted->screwHole) {
            hole.joinBars = true;
            if (screen) screen->HideTutorial();
        } else if (screen) {
            screen->ShowTutorial(true);
        }
        ctl->PutScrewInHole(&hole);
        if (hole.joinBars) {
            if (hole.barToAttach.empty()) {
                hole.DestroyAllJoints();
            } else {
                for (pf::Rigidbody2D* body : hole.barToAttach) hole.AddJoint(*body);
            }
        }
    }
    // An empty hole under wood with no drilled hole on it: the screw stays lifted; show what is in the way.
    if (!open && !hole.locked && !hole.screwAvailable && ctl->selectedScrew) ShowHoleRefused(hole);
    if (hole.locked && screen) screen->ShowUnlockItemPanel(0);
}
