// The registry on the root of a level layout: its planks, screws and holes, the part's time, and the
// optional dog animation, win particle and board sprite. Owns nothing: the objects belong to the layout.
#pragma once
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

class LevelData : public pf::Component {
  public:
    std::vector<pf::GameObject*> allPlanks;
    std::vector<pf::GameObject*> allScrews;
    std::vector<pf::GameObject*> allHoles;
    int levelTime = 180;
    pf::Animator* animator = nullptr;
    pf::ParticleSystem* winParticle = nullptr;
    pf::SpriteRenderer* board = nullptr;

    void OnEnable() override;
    void PlayParticle();
};
