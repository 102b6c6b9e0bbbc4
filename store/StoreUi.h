// Small helpers of the store panels: texts and elements changed with a report to the trace, the same
// reports the screens make ("text", "panel_shown" / "panel_hidden").
#pragma once
#include <string>

namespace pf {
class GameObject;
class Text;
}  // namespace pf

namespace storeui {
void SetText(pf::Text* t, const std::string& value);
void Show(pf::GameObject* element, bool on);
// A trace line of the stores with one integer field per name.
void Trace(const char* event, const char* field, int value);
void Trace(const char* event, const char* field1, int value1, const char* field2, int value2);
}  // namespace storeui
