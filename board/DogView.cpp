#include "board/DogView.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

void DogView::LateUpdate() {
    auto* anim = gameObject().GetComponent<pf::Animator>();
    bool free = anim && anim->GetBool("DogFree");
    if (free == shownFree_) return;
    shownFree_ = free;
    auto* dog = gameObject().GetComponent<pf::SpriteRenderer>();
    pf::SpriteRenderer* cage = nullptr;
    if (auto* c = gameObject().FindChild("Cage")) cage = c->GetComponent<pf::SpriteRenderer>();
    if (cage) cage->sprite = free ? "cage_open" : "cage";
    if (!dog) return;
    if (!caged_) caged_ = Pose{dog->offset, dog->sortingOrder};
    dog->sprite = free ? "dog_free" : "dog";
    // Out of the cage: a little to the right of the door that swings open on the left, in front of it.
    dog->offset = free ? caged_->offset + pf::Vec2{0.5f, 0} : caged_->offset;
    dog->sortingOrder = free && cage ? cage->sortingOrder + 1 : caged_->order;
}
