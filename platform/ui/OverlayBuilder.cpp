/*
 * Builds overlay elements in layers: Node places a sized child object, Picture and Label each put
 * one component on such a node, and Control combines a picture, a button and a caption.
 */
#include "platform/ui/OverlayBuilder.h"

#include "platform/scene/GameObject.h"

namespace pf::overlay {

GameObject& Node(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& o = parent.CreateChild(name);
    o.SetPosition(UiPx(x, y));
    o.AddComponent<UIElement>(UiSize(w, h));
    return o;
}

Image& Picture(GameObject& parent, const std::string& name, float x, float y, float w, float h,
               const std::string& sprite, Color color, bool blocksTaps) {
    Image& img = Node(parent, name, x, y, w, h).AddComponent<Image>(sprite, color);
    img.raycastTarget = blocksTaps;
    return img;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float x, float y, float w,
            float h, float px, Color color, TextAlign align, bool bold) {
    Text& t = Node(parent, name, x, y, w, h).AddComponent<Text>(text, px, color);
    t.align = align;
    t.bold = bold;
    return t;
}

Button& Control(GameObject& parent, const std::string& name, const std::string& text, float x, float y,
                float w, float h, const std::string& sprite, std::function<void()> action) {
    // The picture is made to take taps, and the button sits on the same object.
    GameObject& o = Picture(parent, name, x, y, w, h, sprite, kWhite, true).gameObject();
    Button& b = o.AddComponent<Button>();
    b.AddListener(std::move(action));
    // The caption is a child of the button yet gets the same x and y, as these are layout
    // positions and not offsets from the parent. Its box leaves a margin: a 200 x 80 button has a
    // 184 x 70 caption.
    Label(o, name + "Label", text, x, y, w - 16, h - 10, 34, kWhite);
    return b;
}

}  // namespace pf::overlay
