// The store panels of the gameplay screen's layout: the skin store (from the main menu's skin tab), the
// ticket shop (from the shop tab and from within play) and the reward item offer of the HUD's boosters.
// Their components live in store/; the host they call is ScreenStoreHost.
#pragma once

class UIManager;
namespace pf {
class GameObject;
}
class UiLayout;

void BuildSkinPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui);
void BuildShopPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui);
void BuildRewardItemPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui);
