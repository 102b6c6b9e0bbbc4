// The one builder of screen layouts (loading and gameplay screens): elements placed in the 720 x 1280
// layout of the game's screens, pictures, labels, buttons and the framed modal panel, with the game's
// colours.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"

// The colours of the game's screens.
namespace ui {
constexpr pf::Color kWhite{1, 1, 1, 1};
constexpr pf::Color kInk{0.2f, 0.13f, 0.07f, 1};
constexpr pf::Color kCream{1, 0.96f, 0.86f, 1};
constexpr pf::Color kShadow{0.12f, 0.07f, 0.03f, 0.55f};
constexpr pf::Color kDim{0, 0, 0, 0.55f};
}  // namespace ui

// Builds UI elements in the 720 x 1280 layout (pixels, y down): every screen's layout is written with it.
class UiLayout {
  public:
    explicit UiLayout(pf::Engine& engine) : engine_(engine) {}

    pf::GameObject& Node(pf::GameObject* parent, const std::string& name, float x, float y, float w,
                         float h) {
        pf::GameObject& o = parent ? parent->CreateChild(name) : engine_.CreateObject(name);
        o.SetPosition(pf::UiPx(x, y));
        o.AddComponent<pf::UIElement>(pf::UiSize(w, h));
        return o;
    }
    pf::GameObject& Picture(pf::GameObject* parent, const std::string& name, float x, float y, float w,
                            float h, const std::string& sprite, pf::Color color = ui::kWhite,
                            bool blocksTaps = false) {
        pf::GameObject& o = Node(parent, name, x, y, w, h);
        o.AddComponent<pf::Image>(sprite, color).raycastTarget = blocksTaps;
        return o;
    }
    pf::Text& Label(pf::GameObject* parent, const std::string& name, const std::string& text, float x,
                    float y, float w, float h, float px, pf::Color color = ui::kInk) {
        return Node(parent, name, x, y, w, h).AddComponent<pf::Text>(text, px, color);
    }
    // A button with a picture and, unless `text` is empty, a white label of `labelPx` over it.
    pf::Button& Control(pf::GameObject* parent, const std::string& name, const std::string& text, float x,
                        float y, float w, float h, const std::string& sprite, std::function<void()> action,
                        float labelPx = 34) {
        pf::GameObject& o = Picture(parent, name, x, y, w, h, sprite, ui::kWhite, true);
        auto& b = o.AddComponent<pf::Button>();
        b.AddListener(std::move(action));
        if (!text.empty()) Label(&o, name + "Label", text, x, y, w - 20, h - 10, labelPx, ui::kWhite);
        return b;
    }
    // A modal panel: a dimmed full-screen backdrop that takes every tap, a framed window (of height h,
    // centred at y) and a title.
    pf::GameObject& Modal(pf::GameObject* parent, const std::string& name, const std::string& title,
                          float h = 560, float y = 640) {
        pf::GameObject& o = Picture(parent, name, 360, 640, 720, 1280, "white", ui::kDim, true);
        Picture(&o, name + "Window", 360, y, 620, h, "panel");
        Label(&o, name + "Title", title, 360, y - h / 2 + 70, 540, 70, 48);
        o.SetActive(false);
        return o;
    }

  private:
    pf::Engine& engine_;
};
