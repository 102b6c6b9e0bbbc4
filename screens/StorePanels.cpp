#include "screens/StorePanels.h"

#include <string>

#include "platform/render/ParticleSystem.h"
#include "screens/StoreScreenHost.h"
#include "screens/UIManager.h"
#include "screens/UiLayout.h"
#include "store/Shop.h"
#include "store/SkinStore.h"
#include "store/UnlockItem.h"

namespace {

using ui::kWhite;
using Layout = UiLayout;

constexpr pf::Color kGold{1.0f, 0.78f, 0.2f, 1};
constexpr pf::Color kCard{0.93f, 0.84f, 0.68f, 1};
constexpr pf::Color kLockShade{0.08f, 0.05f, 0.03f, 0.6f};

// The configured items of each tab: price in cash and the lock state a new player starts with.
const std::vector<StoreItem> kBoards{{0, false}, {100, true}, {200, true}, {300, true}};
const std::vector<StoreItem> kScrews{{0, false}, {50, true}, {100, true}, {150, true}};
const std::vector<StoreItem> kBgs{{0, false}, {80, true}, {160, true}, {240, true}};

// One row per tab. The pointers to members let a single loop fill the board, screw and background
// fields of the same SkinStore, so the three tabs cannot drift apart in layout.
struct SkinTab {
    const char* name;   // "Board": views BoardItem0..3
    const char* label;  // the tab's caption
    std::vector<StoreItem> SkinStore::*items;
    std::vector<pf::GameObject*> SkinStore::*views;
    pf::GameObject* SkinStore::*panel;
    pf::GameObject* SkinStore::*mark;
    void (SkinStore::*select)(int);
    // Read while building, for the number of items and their price texts.
    const std::vector<StoreItem>* configured;
};

// The picture of item i of a tab as the game draws it, `k` times its size on a 230-pixel card: the
// board, the screw head with its centre, the background.
void SkinPicture(Layout& L, pf::GameObject& view, const std::string& tab, int i, float x, float y, float k) {
    const std::string n = std::to_string(i);
    const std::string name = view.name() + "Picture";
    if (tab == "Board") {
        L.Picture(&view, name, x, y, 170 * k, 170 * k, "board/" + n);
    } else if (tab == "Screw") {
        pf::GameObject& pic = L.Picture(&view, name, x, y, 150 * k, 150 * k, "board/" + std::to_string(0));
        L.Picture(&pic, name + "Hole", x, y, 120 * k, 120 * k, "hole");
        L.Picture(&pic, name + "Head", x, y, 110 * k, 110 * k, "screw/" + n);
        L.Picture(&pic, name + "Inner", x, y, 110 * k, 110 * k, "screw_inner/" + n);
    } else {
        L.Picture(&view, name, x, y, 150 * k, 180 * k, "bg/" + n);
    }
}

}  // namespace

void BuildSkinPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui) {
    // Between the counters at the top and the tab bar at the bottom: the tabs, the 2 x 2 grid of skins,
    // a line on what a tap does and the unlock controls of a chosen skin.
    pf::GameObject& skins = L.Modal(&canvas, "SkinPanel", "Skins", 960, 580);
    ui.skinPanel = &skins.AddComponent<Panel>();
    // Made inactive by Modal: the store's components start when the panel is first shown.
    auto& store = skins.AddComponent<SkinStore>();
    store.host = &ScreenStoreHost();
    store.boardItems = kBoards;
    store.screwItems = kScrews;
    store.bgItems = kBgs;

    const SkinTab tabs[] = {
        {"Board", "Boards", &SkinStore::boardItems, &SkinStore::boardObjects, &SkinStore::boardPanel,
         &SkinStore::boardBtn, &SkinStore::SelectBoard, &kBoards},
        {"Screw", "Screws", &SkinStore::screwItems, &SkinStore::screwObjects, &SkinStore::screwPanel,
         &SkinStore::screwBtn, &SkinStore::SelectScrew, &kScrews},
        {"Background", "Backgrounds", &SkinStore::bgItems, &SkinStore::bgObjects, &SkinStore::themePanel,
         &SkinStore::themeBtn, &SkinStore::SelectBg, &kBgs},
    };
    // Each tab as wide as its caption needs at one size for all three, side by side across the window.
    constexpr float kTabY = 250, kTabH = 76, kTabPx = 30, kTabGap = 10;
    const float tabW[] = {160, 160, 240};
    float tabLeft = 360 - (tabW[0] + tabW[1] + tabW[2] + 2 * kTabGap) / 2;
    // The grid: cards of kCard pixels, the pictures in them scaled from a 230-pixel card.
    constexpr float kCard = 250, kGridY = 580, kGap = 20, k = kCard / 230;
    SkinStore* s = &store;
    for (int t = 0; t < 3; ++t) {
        const SkinTab& tab = tabs[t];
        const float tw = tabW[t], tx = tabLeft + tw / 2;
        tabLeft += tw + kTabGap;
        const std::string tabName = std::string("Skin") + tab.label + "Tab";
        L.Control(
            &skins, tabName, tab.label, tx, kTabY, tw, kTabH, "button_blue", [s, t] { s->SelectPanel(t); },
            kTabPx);
        // The active-tab mark lies over the tab's control (it takes no taps).
        pf::GameObject& mark =
            L.Picture(&skins, std::string("Skin") + tab.label + "Mark", tx, kTabY, tw, kTabH, "button_green");
        L.Label(&mark, std::string("Skin") + tab.label + "MarkLabel", tab.label, tx, kTabY, tw - 20,
                kTabH - 10, kTabPx, kWhite);
        store.*tab.mark = &mark;

        pf::GameObject& grid =
            L.Node(&skins, std::string(tab.name) + "Panel", 360, kGridY, 2 * kCard + kGap, 2 * kCard + kGap);
        store.*tab.panel = &grid;
        for (int i = 0; i < static_cast<int>(tab.configured->size()); ++i) {
            const float x = 360 + (kCard + kGap) * ((i % 2) - 0.5f);
            const float y = kGridY + (kCard + kGap) * ((i / 2) - 0.5f);
            const std::string name = std::string(tab.name) + "Item" + std::to_string(i);
            auto select = tab.select;
            pf::Button& view =
                L.Control(&grid, name, "", x, y, kCard, kCard, "panel", [s, select, i] { (s->*select)(i); });
            // 0: chosen for unlocking; 1: the picture; 2: the lock with the price; 3: in use.
            L.Picture(&view.gameObject(), name + "Chosen", x, y, 214 * k, 214 * k, "white", kGold)
                .SetActive(false);
            SkinPicture(L, view.gameObject(), tab.name, i, x, y, k);
            pf::GameObject& lock = L.Picture(&view.gameObject(), name + "Lock", x, y, 190 * k, 190 * k,
                                             "white", kLockShade, true);
            lock.AddComponent<pf::Button>().AddListener([s, i] { s->ItemToUnlock(i); });
            L.Picture(&lock, name + "LockIcon", x, y - 25 * k, 90 * k, 90 * k, "lock");
            L.Picture(&lock, name + "PriceBadge", x, y + 55 * k, 130 * k, 48 * k, "badge");
            L.Picture(&lock, name + "PriceIcon", x - 40 * k, y + 55 * k, 40 * k, 40 * k, "icon_cash");
            L.Label(&lock, name + "PriceText", std::to_string((*tab.configured)[i].price), x + 15 * k,
                    y + 55 * k, 80 * k, 40 * k, 28 * k, kWhite);
            pf::GameObject& inUse = L.Node(&view.gameObject(), name + "InUse", x, y, kCard, kCard);
            L.Picture(&inUse, name + "InUseBadge", x, y + 88 * k, 150 * k, 42 * k, "button_green");
            L.Label(&inUse, name + "InUseText", "In use", x, y + 88 * k, 140 * k, 38 * k, 26 * k, kWhite);
            L.Picture(&inUse, name + "InUseCheck", x + 85 * k, y - 85 * k, 56 * k, 56 * k, "check");
            inUse.SetActive(false);
            (store.*tab.views).push_back(&view.gameObject());
        }
    }
    L.Label(&skins, "SkinHintText", "Tap a skin to use it, a lock to unlock it.", 360, 890, 600, 44, 26);

    constexpr float kUnlockY = 975;
    pf::Button& cash = L.Control(&skins, "UnlockCashButton", "", 250, kUnlockY, 250, 96, "button_green",
                                 [s] { s->UnlockItem(false); });
    L.Picture(&cash.gameObject(), "UnlockCashIcon", 180, kUnlockY, 56, 56, "icon_cash");
    store.priceText = &L.Label(&cash.gameObject(), "SkinPriceText", "0", 270, kUnlockY, 130, 60, 38, kWhite);
    store.cashBtn = &cash.gameObject();
    pf::Button& ad = L.Control(&skins, "UnlockAdButton", "Watch Ad", 490, kUnlockY, 210, 96, "button_blue",
                               [s] { s->UnlockItem(true); });
    store.adBtn = &ad.gameObject();
    cash.gameObject().SetActive(false);
    ad.gameObject().SetActive(false);
}

void BuildShopPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui) {
    // Between the counters and the tab bar: the free tickets, the two exchanges, what the currencies are
    // for, and the close control of a shop opened from a level.
    pf::GameObject& shopObj = L.Modal(&canvas, "ShopPanel", "Shop", 960, 580);
    ui.shopPanel = &shopObj.AddComponent<Panel>();
    auto& shop = shopObj.AddComponent<Shop>();
    shop.host = &ScreenStoreHost();
    Shop* sh = &shop;

    // Free tickets for a rewarded ad.
    constexpr float kFreeY = 350;
    pf::GameObject& free = L.Picture(&shopObj, "FreeTicketsOffer", 360, kFreeY, 560, 200, "white", kCard);
    L.Label(&free, "FreeTicketsTitle", "Free Tickets", 250, kFreeY - 55, 300, 44, 30);
    L.Picture(&free, "FreeTicketsIcon", 150, kFreeY + 25, 90, 90, "icon_ticket");
    shop.adTicketText = &L.Label(&free, "AdTicketText", "x3", 270, kFreeY + 25, 130, 70, 52);
    pf::Button& watch = L.Control(&free, "FreeTicketsButton", "Watch Ad", 510, kFreeY, 210, 100,
                                  "button_green", [sh] { sh->ClaimFreeTickets(0); });
    watch.gameObject().AddComponent<AdBtn>();

    // The two exchanges of tickets for cash.
    struct Offer {
        const char* name;
        float y;
        pf::Text* Shop::*price;
        pf::Text* Shop::*reward;
    };
    const Offer offers[] = {{"Exchange1", 575, &Shop::exchange1Price, &Shop::exchange1Reward},
                            {"Exchange2", 765, &Shop::exchange2Price, &Shop::exchange2Reward}};
    for (int i = 0; i < 2; ++i) {
        const Offer& o = offers[i];
        const std::string n = o.name;
        pf::GameObject& card = L.Picture(&shopObj, n + "Offer", 360, o.y, 560, 160, "white", kCard);
        L.Picture(&card, n + "TicketIcon", 125, o.y, 62, 62, "icon_ticket");
        shop.*o.price = &L.Label(&card, n + "Price", "", 188, o.y, 64, 56, 38);
        L.Label(&card, n + "Arrow", "\u2192", 237, o.y, 34, 56, 38);
        L.Picture(&card, n + "CashIcon", 285, o.y, 62, 62, "icon_cash");
        shop.*o.reward = &L.Label(&card, n + "Reward", "", 370, o.y, 110, 56, 38);
        L.Control(
            &card, n + "Button", "Exchange", 535, o.y, 190, 90, "button", [sh, i] { sh->ExchangeTickets(i); },
            30);
    }

    L.Label(&shopObj, "ShopNoteText", "Tickets buy boosters during a level.\nCash unlocks skins.", 360, 908,
            600, 84, 28);
    // Over the note while it shows.
    pf::GameObject& anchor = L.Node(&shopObj, "NoCashAnchor", 360, 908, 10, 10);
    pf::GameObject& notice = L.Picture(&anchor, "NoCashText", 360, 908, 440, 70, "button_red");
    L.Label(&notice, "NoCashLabel", "Not enough tickets!", 360, 908, 420, 60, 34, kWhite);
    notice.SetActive(false);
    shop.noCashText = &notice;

    pf::GameObject& fx = L.Node(&shopObj, "TicketParticle", 360, 640, 10, 10);
    shop.ticketParticle = &fx.AddComponent<pf::ParticleSystem>("win", 2.5f);

    ui.shopCloaseBtn = &L.Control(&shopObj, "ShopCloseButton", "Close", 360, 1003, 260, 90, "button_red",
                                  [&ui] { ui.HideInGameShop(); });
}

void BuildRewardItemPanel(UiLayout& L, pf::GameObject& canvas, UIManager& ui) {
    // The MREC shows at the top of the screen while the offer is open: the window starts below it, so
    // the item's name, the price and the balance stay in sight. Each item's picture lies in the one
    // disc, whatever the number of items.
    constexpr float kTop = 390, kHeight = 700;
    pf::GameObject& item = L.Modal(&canvas, "UnlockItemPanel", "", kHeight, kTop + kHeight / 2);
    ui.unlockItemPanel = &item.AddComponent<Panel>(Panel::kModal);
    auto& offer = item.AddComponent<UnlockItem>();
    offer.host = &ScreenStoreHost();
    UnlockItem* u = &offer;
    offer.nameText = &L.Label(&item, "ItemNameText", "", 360, kTop + 70, 540, 70, 48);

    L.Picture(&item, "RewardItemsDisc", 360, kTop + 195, 150, 150, "button_blue");
    pf::GameObject& pictures = L.Node(&item, "RewardItems", 360, kTop + 195, 110, 110);
    for (const char* icon : {"icon_unlock", "icon_unscrew", "icon_undo", "icon_retry", "icon_hint"})
        L.Picture(&pictures, std::string("Item_") + icon, 360, kTop + 195, 106, 106, icon);
    offer.rewardItems = &pictures;
    offer.infoText = &L.Label(&item, "ItemInfoText", "", 360, kTop + 305, 600, 50, 23);

    // The balance: what the player holds, in ink on a plain card, unlike the price on its button.
    constexpr float kBalanceY = kTop + 385;
    L.Picture(&item, "ItemBalanceCard", 360, kBalanceY, 400, 66, "white", kCard);
    L.Label(&item, "ItemBalanceLabel", "You have", 285, kBalanceY, 190, 50, 30).align = pf::TextAlign::Right;
    L.Picture(&item, "ItemBalanceIcon", 420, kBalanceY, 50, 50, "icon_ticket");
    offer.cashText = &L.Label(&item, "ItemTicketsText", "0", 500, kBalanceY, 90, 50, 34);
    offer.cashText->align = pf::TextAlign::Left;

    constexpr float kButtonsY = kTop + 495;
    pf::Button& tickets = L.Control(&item, "ClaimTicketsButton", "", 240, kButtonsY, 220, 100, "button_green",
                                    [u] { u->ClaimReward(false); });
    L.Picture(&tickets.gameObject(), "ClaimTicketsIcon", 190, kButtonsY, 60, 60, "icon_ticket");
    ui.itemPriceText =
        &L.Label(&tickets.gameObject(), "ItemPriceText", "x1", 265, kButtonsY, 110, 60, 40, kWhite);
    L.Control(&item, "ClaimAdButton", "Watch Ad", 480, kButtonsY, 220, 100, "button_blue",
              [u] { u->ClaimReward(true); });
    L.Control(&item, "CloseItemButton", "Close", 360, kButtonsY + 115, 240, 80, "button_red",
              [&ui] { ui.HideunlockItemPanel(); });
}
