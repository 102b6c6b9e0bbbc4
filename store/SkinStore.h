// The skin store panel: three tabs (boards, screws, backgrounds) of items, each a view whose children the
// store switches by position (0 the chosen-for-unlocking mark, 1 the picture, untouched, 2 the lock
// overlay, 3 the in-use mark). An unlocked item is put in use by a tap; a locked one is chosen for
// unlocking and unlocked with cash at its price or with a rewarded ad.
//
// The record's lists (storeBoards, storeScrews, storeBgs) hold price and lock state; the configured items
// seed them and, when the store is enabled, reconcile them: saved entries kept for the configured
// indices, new items appended, extra saved entries left alone and never read, a negative saved price and
// a selected index that is out of range or locked put right with a log line.
// Single instance per screen load (Instance); the reward of an ad asked for here is paid through
// Instance, so it still lands when the screen was loaded anew while the ad was on.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/UiElements.h"
#include "state/StoreItem.h"

class StoreHost;

class SkinStore : public pf::Component {
  public:
    static inline SkinStore* Instance = nullptr;

    // The stores' host; it outlives the screen (an ad's reward may come after a screen load).
    StoreHost* host = nullptr;
    std::vector<StoreItem> boardItems, screwItems, bgItems;
    std::vector<pf::GameObject*> boardObjects, screwObjects, bgObjects;
    pf::Text* priceText = nullptr;
    pf::GameObject* cashBtn = nullptr;
    pf::GameObject* adBtn = nullptr;
    pf::GameObject* boardPanel = nullptr;
    pf::GameObject* screwPanel = nullptr;
    pf::GameObject* themePanel = nullptr;
    pf::GameObject* boardBtn = nullptr;
    pf::GameObject* screwBtn = nullptr;
    pf::GameObject* themeBtn = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    void SelectPanel(int index);
    void ShowBoards();
    void ShowScrews();
    void ShowBgs();
    void SelectBoard(int i);
    void SelectScrew(int i);
    void SelectBg(int i);
    void ItemToUnlock(int index);
    void UnlockItem(bool withAd);
    // Unlock the item chosen for unlocking (itemToUnlock) of one tab: its lock overlay and in-use mark
    // hidden, the record's entry unlocked, the unlock buttons hidden. It is not put in use.
    void UnlockBoard();
    void UnlockScrew();
    void UnlockBg();

    int itemToUnlock = 0;
    int unlockingPanel = 0;

    enum Tab { kBoards = 0, kScrews = 1, kBgs = 2 };
    // Brings a saved list in line with the configured items of its tab (see the top of this file); logs
    // each correction with `what` ("board"...). Returns whether anything was put right.
    static bool Reconcile(std::vector<StoreItem>& saved, const std::vector<StoreItem>& configured,
                          const char* what);
    // A saved selected index usable for `list`: in range and unlocked, else 0 with a log line.
    static int CheckedSelection(int selected, const std::vector<StoreItem>& list, int count,
                                const char* what);

  private:
    struct TabRefs {
        const char* what;    // "board", "screw", "background"
        const char* prefix;  // value prefix of the unlock events
        std::vector<StoreItem>* configured;
        std::vector<pf::GameObject*>* views;
        std::vector<StoreItem>* list;  // the record's
        int* selected;                 // the record's
    };
    TabRefs Refs(int tab);
    // Items of a tab the store works with: the configured ones that have a view.
    int Count(const TabRefs& t) const;
    void ShowTab(int tab);
    void Select(int tab, int i);
    // The unlock of one tab's entry behind UnlockBoard, UnlockScrew and UnlockBg; an ad's reward gives
    // the index chosen when the ad was asked for.
    void Unlock(int tab, int index);
    void UnlockChosen(int tab);
    void ShowUnlockButtons(bool on);
    void SetChild(int tab, int index, int child, bool on);
    static void Announce(StoreHost* host, const char* prefix, int index, bool withAd);

    int screen_ = -1;  // the screen load this store belongs to
};
