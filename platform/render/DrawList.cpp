/*
 * Flattens the scene into one frame's list of draw items. A depth-first walk from the UI roots
 * copies what is active into a world list and a UI list; only the world list is then sorted, and
 * the UI list is appended after it. Later items cover earlier ones, so the order of pushes decides
 * what lies on top in the UI.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"

namespace pf {

namespace {
void Collect(GameObject& o, Engine& e, std::vector<DrawItem>& world, std::vector<DrawItem>& ui) {
    // Ends the walk for the whole subtree, so children of an inactive object are not visited.
    if (!o.activeInHierarchy()) return;
    auto* el = o.GetComponent<UIElement>();
    if (el && el->isActiveAndEnabled()) {
        Vec3 p = o.position();
        if (auto* img = o.GetComponent<Image>(); img && img->isActiveAndEnabled() && img->color.a > 0) {
            DrawItem d;
            d.layer = DrawLayer::Ui;
            d.sprite = img->sprite;
            d.center = p.xy();
            d.size = el->size;
            d.color = img->color;
            d.fill = img->fill;
            d.rotation = o.worldRotationZ();
            ui.push_back(std::move(d));
        }
        // Pushed after the image of the same object, so a label lies over its own background.
        if (auto* t = o.GetComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
            DrawItem d;
            d.kind = DrawKind::Text;
            d.layer = DrawLayer::Ui;
            d.center = p.xy();
            d.size = el->size;
            d.color = t->color;
            d.text = t->text;
            d.fontPx = t->fontPx;
            d.align = static_cast<int>(t->align);
            d.bold = t->bold;
            ui.push_back(std::move(d));
        }
    }
    if (auto* sr = o.GetComponent<SpriteRenderer>(); sr && sr->isActiveAndEnabled()) {
        DrawItem d;
        Vec3 p = o.TransformPoint({sr->offset.x, sr->offset.y, 0});
        d.sprite = sr->sprite;
        d.center = p.xy();
        d.size = sr->size;
        d.rotation = o.worldRotationZ();
        float tilt = o.eulerAngles().x;
        // Brings the angle into a signed range around zero: 350 becomes -10, while 20 stays 20.
        d.tiltX = tilt > 180 ? tilt - 360 : tilt;
        d.color = sr->color;
        d.order = sr->sortingOrder;
        (el ? ui : world).push_back(std::move(d));
    }
    if (auto* ps = o.GetComponent<ParticleSystem>(); ps && ps->isActiveAndEnabled()) {
        for (auto& b : ps->bursts()) {
            DrawItem d;
            d.kind = DrawKind::Particle;
            d.sprite = ps->kind;
            d.center = b.at.xy();
            d.age = static_cast<float>(e.clock().time() - b.start);
            d.lifetime = ps->lifetime;
            // Puts bursts above world sprites with a lower sorting order; in the UI list this
            // value has no effect.
            d.order = 1000;
            // A burst on a UI element (a shop's confetti) is drawn with the UI, in its place among it.
            (el ? ui : world).push_back(std::move(d));
        }
    }
    for (auto& ch : o.children()) Collect(*ch, e, world, ui);
}
}  // namespace

DrawList BuildDrawList(Engine& engine) {
    DrawList list;
    list.camera = engine.input().camera();
    std::vector<DrawItem> world, ui;
    for (GameObject* r : UiRootsInOrder(engine)) Collect(*r, engine, world, ui);
    // Must be stable: world items of equal order keep their tree order.
    std::stable_sort(world.begin(), world.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
    list.items = std::move(world);
    for (auto& u : ui) {
        // Sprites and particles of UI elements still carry the default World layer here.
        u.layer = DrawLayer::Ui;
        list.items.push_back(std::move(u));
    }
    return list;
}

}  // namespace pf
