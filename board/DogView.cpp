/*
 * Mirrors the animator's DogFree flag in the sprites of the dog and its cage, and touches them
 * only when the flag differs from the value last shown.
 */
#include "board/DogView.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

void DogView::LateUpdate() {
    auto* anim = gameObject().GetComponent<pf::Animator>();
    bool free = anim && anim->GetBool("DogFree");
    if (free == shownFree_) return;
    shownFree_ = free;
    if (auto* sr = gameObject().GetComponent<pf::SpriteRenderer>()) sr->sprite = free ? "dog_free" : "dog";
    if (auto* cage = gameObject().FindChild("Cage"))
        if (auto* sr = cage->GetComponent<pf::SpriteRenderer>()) sr->sprite = free ? "cage_open" : "cage";
}
