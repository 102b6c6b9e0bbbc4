#include "screens/GamePlayScreen.h"

#include "board/Controller.h"
#include "levels/GameManager.h"
#include "levels/LevelCatalog.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "screens/SoundsManager.h"

void BuildGamePlayScreen(pf::Engine& engine) {
    SoundsManager::Instance();

    pf::GameObject& fx = engine.CreateObject("HitParticle");
    auto& hit = fx.AddComponent<pf::ParticleSystem>("hit", 0.45f);

    pf::GameObject& ctlObj = engine.CreateObject("Controller");
    auto& ctl = ctlObj.AddComponent<Controller>();
    ctl.hitParticle = &hit;
    ctl.SetTriggerArea({0, -20}, {60, 20});

    pf::GameObject& gmObj = engine.CreateObject("GameManager");
    gmObj.SetActive(false);
    auto& gm = gmObj.AddComponent<GameManager>();
    const LevelCatalog& cat = LevelCatalog::Current();
    gm.easyParts = cat.easyParts;
    gm.hardParts = cat.hardParts;
    gm.cageLevel = cat.cageLevel;
    gm.dailyLevel = cat.dailyLevel;
    gmObj.SetActive(true);
}
