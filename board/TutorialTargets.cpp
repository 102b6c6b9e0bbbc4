/*
 * Takes the lifted screw, or else the first live one that has a Screw component, then scans the
 * holes once and keeps the nearest that can receive it.
 */
#include "board/TutorialTargets.h"

#include <limits>

#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "platform/scene/GameObject.h"

TutorialTargets FindTutorialTargets(LevelData& level, Screw* lifted) {
    TutorialTargets out;
    Screw* screw = lifted;
    if (!screw)
        for (pf::GameObject* s : level.allScrews)
            if (s && !s->destroyed())
                if ((screw = s->GetComponent<Screw>())) break;
    // A screw without a hole leaves both targets empty; with no free hole, only the screw's is
    // set.
    if (!screw || !screw->screwHole) return out;
    const pf::Vec3 from = screw->screwHole->gameObject().position();
    out.screw = from;
    float best = std::numeric_limits<float>::max();
    for (pf::GameObject* h : level.allHoles) {
        auto* hole = h ? h->GetComponent<Hole>() : nullptr;
        if (!hole || hole == screw->screwHole || hole->locked || hole->screwAvailable ||
            !hole->CheckHoleOpen())
            continue;
        float d = pf::Distance(h->position(), from);
        // Strict, so of two equally near holes the earlier wins.
        if (d < best) {
            best = d;
            out.hole = h->position();
        }
    }
    return out;
}
