// Small helpers that build what an outside service's stand-in draws over the game (an ad card, a store
// sheet): objects placed in layout pixels (720 x 1280, y down, centre of the element) with a picture, a
// text or a button on them. The game's own screens have their richer layout helpers; these are for the
// platform's overlays, which must not depend on the game's art rules.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/UiElements.h"

namespace pf::overlay {

constexpr Color kWhite{1, 1, 1, 1};

// A child of `parent` at the centre (x, y) with the size w x h.
GameObject& Node(GameObject& parent, const std::string& name, float x, float y, float w, float h);

// A picture; it lets taps through unless `blocksTaps`.
Image& Picture(GameObject& parent, const std::string& name, float x, float y, float w, float h,
               const std::string& sprite, Color color = kWhite, bool blocksTaps = false);

// A text of `px` pixels in a box of w x h (bold, as texts are unless told).
Text& Label(GameObject& parent, const std::string& name, const std::string& text, float x, float y, float w,
            float h, float px, Color color, TextAlign align = TextAlign::Center, bool bold = true);

// A button: a picture that takes taps, with its caption (white, 34 px) named NAME + "Label".
Button& Control(GameObject& parent, const std::string& name, const std::string& text, float x, float y,
                float w, float h, const std::string& sprite, std::function<void()> action);

}  // namespace pf::overlay
