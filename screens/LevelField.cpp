/*
 * Applies a frame's erases before its typed digits, so "12" with one erase and a typed 3 becomes
 * "13", then redraws the field.
 */
#include "screens/LevelField.h"

#include "platform/scene/Engine.h"

void LevelField::Update() {
    if (!input) return;
    const pf::Input& in = engine().input();
    for (int i = 0; i < in.erases() && !input->text.empty(); ++i) input->text.pop_back();
    for (char c : in.typedText())
        if (c >= '0' && c <= '9' && input->text.size() < kMaxDigits) input->text += c;
    if (!shown) return;
    shown->text = input->text.empty() ? hint : input->text;
    shown->color = input->text.empty() ? hintInk : ink;
}
