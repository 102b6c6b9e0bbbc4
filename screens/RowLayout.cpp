/*
 * Places the children in two passes: the first collects the active ones and sums their widths, the
 * second walks from the row's left edge and sets each centre.
 */
#include "screens/RowLayout.h"

#include <cmath>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiElements.h"

void RowLayout::LateUpdate() {
    std::vector<pf::GameObject*> shown;
    float width = 0;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* el = child->GetComponent<pf::UIElement>();
        if (!el) continue;
        width += el->size.x;
        shown.push_back(child.get());
    }
    // An empty row must stop here: the unsigned size() - 1 below would wrap to a huge gap count.
    if (shown.empty()) return;
    const float gapUnits = pf::UiSize(gap, 0).x;
    width += gapUnits * static_cast<float>(shown.size() - 1);
    // Widths 2 and 4 with a gap of 1 make 7; around 0 the edge is -3.5 and the centres -2.5 and
    // 1.5.
    float x = gameObject().position().x - width / 2;
    for (pf::GameObject* o : shown) {
        const float w = o->GetComponent<pf::UIElement>()->size.x;
        pf::Vec3 p = o->position();
        const float want = x + w / 2;
        if (std::fabs(p.x - want) > 1e-5f) o->SetPosition({want, p.y, p.z});
        x += w + gapUnits;
    }
}
