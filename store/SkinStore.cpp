/*
 * Runs three item tabs through one set of routines: a tab number is resolved to pointers at the
 * panel's own configured items and views and at the state record's list and selected index.
 * Enabling the panel first puts the record right, then opens the boards tab, and showing a tab
 * redraws its marks from the record. Tapping a locked item stores its index in itemToUnlock, which
 * UnlockItem later reads together with unlockingPanel. A cash purchase finishes within that call,
 * while an ad purchase finishes in a callback that may meet a different store, or none.
 */
#include "store/SkinStore.h"

#include <algorithm>

#include "ads/MaxAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "state/GameConstants.h"
#include "store/StoreHost.h"
#include "store/StoreUi.h"

namespace {
// Without this, a program start again would leave Instance pointing at a store of the earlier run.
const bool kReset = pf::RunStatics::Register([] { SkinStore::Instance = nullptr; });
// The child of an item view that the store switches.
constexpr int kChosenMark = 0;
constexpr int kLock = 2;
constexpr int kInUse = 3;

// Points into the record itself, so a write through either pointer changes the record at once. The
// methods fetch it anew on each call instead of keeping it.
struct RecordTab {
    std::vector<StoreItem>* list;
    int* selected;
};
// Any number other than boards or screws yields the backgrounds, so a tab that may be out of range
// has to be checked by the caller, as ItemToUnlock and UnlockItem do.
RecordTab Record(int tab) {
    auto& gc = GameConstants::Instance();
    switch (tab) {
        case SkinStore::kBoards:
            return {&gc.storeBoards, &gc.selectedBoard};
        case SkinStore::kScrews:
            return {&gc.storeScrews, &gc.selectedScrew};
        default:
            return {&gc.storeBgs, &gc.selectedBG};
    }
}
}  // namespace

void SkinStore::Awake() {
    Instance = this;
    screen_ = engine().screenLoads();
}

// The comparison matters when a newer store has already registered itself: the older one going
// away must not clear that registration.
void SkinStore::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

SkinStore::TabRefs SkinStore::Refs(int tab) {
    RecordTab r = Record(tab);
    switch (tab) {
        case kBoards:
            return {"board", "Board_", &boardItems, &boardObjects, r.list, r.selected};
        case kScrews:
            return {"screw", "Screw_", &screwItems, &screwObjects, r.list, r.selected};
        default:
            return {"background", "Background_", &bgItems, &bgObjects, r.list, r.selected};
    }
}

// The smallest of the three sizes, so an index below it is valid in every list. With 6 configured
// items, 5 views and 8 saved entries the result is 5.
int SkinStore::Count(const TabRefs& t) const {
    return static_cast<int>(std::min({t.configured->size(), t.views->size(), t.list->size()}));
}

// With saved prices {0, -5} and configured prices {0, 100, 200}, entry 1 gets the price 100 and
// entry 2 is appended, giving {0, 100, 200}. Filling an empty list counts as seeding, not as a
// correction, hence the false.
bool SkinStore::Reconcile(std::vector<StoreItem>& saved, const std::vector<StoreItem>& configured,
                          const char* what) {
    if (saved.empty()) {
        saved = configured;
        return false;
    }
    bool changed = false;
    const std::string kind = what;
    for (size_t i = 0; i < configured.size(); ++i) {
        if (i >= saved.size()) {
            // An item added since the list was saved: it starts as configured.
            saved.push_back(configured[i]);
            pf::Log::Info("Store " + kind + " " + std::to_string(i) + " added with its configured price");
            changed = true;
        } else if (saved[i].price < 0) {
            pf::Log::Error("Saved " + kind + " " + std::to_string(i) + " has the price " +
                           std::to_string(saved[i].price) + "; using the configured " +
                           std::to_string(configured[i].price));
            // Only the price is replaced; the saved lock state stays, so an item already unlocked
            // remains unlocked.
            saved[i].price = configured[i].price;
            changed = true;
        }
    }
    // Entries past the configured items (from a later version, or damage) are kept but never read.
    return changed;
}

int SkinStore::CheckedSelection(int selected, const std::vector<StoreItem>& list, int count,
                                const char* what) {
    // The range tests come first because they guard the list access; `count` must therefore not
    // exceed the list's size.
    if (selected >= 0 && selected < count && !list[selected].locked) return selected;
    pf::Log::Error(std::string("Saved ") + what + " in use " + std::to_string(selected) +
                   (selected >= 0 && selected < count ? " is locked" : " is not an item of the store") +
                   "; using 0");
    return 0;
}

void SkinStore::OnEnable() {
    for (int tab = kBoards; tab <= kBgs; ++tab) {
        TabRefs t = Refs(tab);
        // Has to run before the selection check: a list still empty would make Count 0, and every
        // selected index would be refused.
        Reconcile(*t.list, *t.configured, t.what);
        const int checked = CheckedSelection(*t.selected, *t.list, Count(t), t.what);
        if (checked != *t.selected) {
            // A background goes through the host, which both stores the index and shows the
            // picture; the other tabs only need the record changed.
            if (tab == kBgs && host)
                host->SelectBackgroud(checked);
            else
                *t.selected = checked;
        }
    }
    itemToUnlock = 0;
    SelectPanel(0);
}

// Hides all panels and tab buttons before showing one pair. An index outside the tabs leaves
// everything hidden and is still kept in unlockingPanel, which is why the unlocking methods test
// it.
void SkinStore::SelectPanel(int index) {
    for (pf::GameObject* o : {boardPanel, screwPanel, themePanel, boardBtn, screwBtn, themeBtn})
        storeui::Show(o, false);
    unlockingPanel = index;
    switch (index) {
        case kBoards:
            ShowBoards();
            storeui::Show(boardPanel, true);
            storeui::Show(boardBtn, true);
            break;
        case kScrews:
            ShowScrews();
            storeui::Show(screwPanel, true);
            storeui::Show(screwBtn, true);
            break;
        case kBgs:
            ShowBgs();
            storeui::Show(themePanel, true);
            storeui::Show(themeBtn, true);
            break;
        default:
            break;
    }
}

void SkinStore::ShowBoards() {
    ShowTab(kBoards);
}
void SkinStore::ShowScrews() {
    ShowTab(kScrews);
}
void SkinStore::ShowBgs() {
    ShowTab(kBgs);
}

// Ignores an index without a view, an empty view slot and a missing child, so callers can pass a
// saved index or itemToUnlock unchecked.
void SkinStore::SetChild(int tab, int index, int child, bool on) {
    TabRefs t = Refs(tab);
    if (index < 0 || index >= static_cast<int>(t.views->size())) return;
    pf::GameObject* view = (*t.views)[index];
    if (!view) return;
    if (pf::GameObject* c = view->GetChild(child)) c->SetActive(on);
}

// Clears the marks of every item, then lets Select draw the in-use mark again; that also hides the
// unlock buttons and, for backgrounds, calls the host again.
void SkinStore::ShowTab(int tab) {
    TabRefs t = Refs(tab);
    for (int i = 0; i < Count(t); ++i) {
        SetChild(tab, i, kChosenMark, false);
        SetChild(tab, i, kInUse, false);
        SetChild(tab, i, kLock, (*t.list)[i].locked);
    }
    Select(tab, *t.selected);
}

void SkinStore::SelectBoard(int i) {
    Select(kBoards, i);
}
void SkinStore::SelectScrew(int i) {
    Select(kScrews, i);
}
void SkinStore::SelectBg(int i) {
    Select(kBgs, i);
}

void SkinStore::Select(int tab, int i) {
    TabRefs t = Refs(tab);
    // A locked item is unlocked first: putting it in use would give it away.
    if (i < 0 || i >= Count(t) || (*t.list)[i].locked) {
        pf::Log::Warning(std::string("The ") + t.what + " " + std::to_string(i) +
                         " cannot be put in use: it is locked or not in the store");
        return;
    }
    // The old marks go while the record still holds the old index. Clearing before setting also
    // makes choosing the item already in use end with its mark on.
    SetChild(tab, *t.selected, kInUse, false);
    SetChild(tab, *t.selected, kChosenMark, false);
    SetChild(tab, itemToUnlock, kChosenMark, false);
    SetChild(tab, i, kLock, false);
    SetChild(tab, i, kInUse, true);
    if (tab == kBgs && host)
        host->SelectBackgroud(i);
    else
        *t.selected = i;
    storeui::Trace("skin_selected", "tab", tab, "index", i);
    ShowUnlockButtons(false);
}

void SkinStore::ShowUnlockButtons(bool on) {
    storeui::Show(cashBtn, on);
    storeui::Show(adBtn, on);
}

void SkinStore::ItemToUnlock(int index) {
    TabRefs t = Refs(unlockingPanel);
    if (unlockingPanel < kBoards || unlockingPanel > kBgs || index < 0 || index >= Count(t) ||
        !(*t.list)[index].locked)
        return;
    // Must precede the assignment to itemToUnlock below, which is the only note of where the
    // previous mark is.
    SetChild(unlockingPanel, itemToUnlock, kChosenMark, false);
    storeui::SetText(priceText, std::to_string((*t.list)[index].price));
    SetChild(unlockingPanel, index, kChosenMark, true);
    itemToUnlock = index;
    ShowUnlockButtons(true);
}

// Checks against the record's list rather than Count, so an entry without a view is still
// unlocked; SetChild skips the missing view.
void SkinStore::Unlock(int tab, int index) {
    TabRefs t = Refs(tab);
    if (index < 0 || index >= static_cast<int>(t.list->size())) return;
    SetChild(tab, index, kLock, false);
    SetChild(tab, index, kInUse, false);
    (*t.list)[index].locked = false;
    storeui::Trace("skin_unlocked", "tab", tab, "index", index);
    ShowUnlockButtons(false);
}

void SkinStore::UnlockBoard() {
    Unlock(kBoards, itemToUnlock);
}

void SkinStore::UnlockScrew() {
    Unlock(kScrews, itemToUnlock);
}

void SkinStore::UnlockBg() {
    Unlock(kBgs, itemToUnlock);
}

void SkinStore::UnlockChosen(int tab) {
    if (tab == kBoards)
        UnlockBoard();
    else if (tab == kScrews)
        UnlockScrew();
    else if (tab == kBgs)
        UnlockBg();
}

// Static, so an ad's reward can be reported when no store exists. Board 3 bought with cash sends
// the value "Board_3" and the text "Unlock_Item: With_Cash: Board_3".
void SkinStore::Announce(StoreHost* host, const char* prefix, int index, bool withAd) {
    if (!host) return;
    const std::string way = withAd ? "With_Ad" : "With_Cash";
    const std::string value = prefix + std::to_string(index);
    host->Event("Unlock_Item", way, value);
    host->Design("Unlock_Item: " + way + ": " + value);
}

void SkinStore::UnlockItem(bool withAd) {
    if (unlockingPanel < kBoards || unlockingPanel > kBgs) return;
    const int tab = unlockingPanel;
    const int index = itemToUnlock;
    TabRefs t = Refs(tab);
    if (index < 0 || index >= Count(t) || !(*t.list)[index].locked) return;  // nothing to unlock
    if (withAd) {
        if (!host) return;
        // The values are taken now: the ad may pay out after this screen has been loaded anew.
        const int screen = screen_;
        StoreHost* h = host;
        // Captures plain values and the host but not `this`, since this store may be destroyed
        // before the reward arrives.
        MaxAdsManager::Instance().ShowRewardedAd([tab, index, screen, h] {
            SkinStore* store = Instance;
            RecordTab r = Record(tab);
            // Tested again at payout: the item may have been unlocked while the ad was on, and
            // then nothing is changed or announced twice.
            if (index >= static_cast<int>(r.list->size()) || !(*r.list)[index].locked) return;
            // Only a store of the same screen load goes through Unlock; otherwise the record is
            // changed directly and an active new store redraws its current tab.
            if (store && store->screen_ == screen) {
                store->Unlock(tab, index);
            } else {
                (*r.list)[index].locked = false;
                storeui::Trace("skin_unlocked", "tab", tab, "index", index);
                // The store of the new screen shows the record as it is now.
                if (store && store->gameObject().activeInHierarchy()) store->ShowTab(store->unlockingPanel);
            }
            // Chosen here rather than through Refs, which needs a store object.
            const char* prefix = tab == kBoards ? "Board_" : tab == kScrews ? "Screw_" : "Background_";
            Announce(h, prefix, index, true);
        });
        return;
    }
    if (!host) return;
    const int price = (*t.list)[index].price;
    // Charging a negative price would add cash: -(-50) is +50.
    if (price < 0) {
        pf::Log::Error(std::string("The ") + t.what + " " + std::to_string(index) +
                       " has a negative price; not sold");
        return;
    }
    // Cash equal to the price is enough: 100 buys an item at 100, while 99 opens the ticket shop
    // and leaves the item locked.
    if (GameConstants::Instance().CoinsCurrency < price) {
        host->ShowInGameShop();
        return;
    }
    host->UpdateCoinsCurrency(-price);
    UnlockChosen(tab);
    Announce(host, t.prefix, index, false);
}
