/*
 * Builds the gameplay screen in code: world objects, a canvas tree with the HUD, menus and panels,
 * and the managers that run them. BuildGamePlayScreen makes the UIManager first and passes it to
 * the Build functions, which store what they make in its fields and bind controls to its
 * operations. Positions are pixels of a 720 by 1280 layout, y growing downwards, and name the
 * centre of an element. Creation order matters, since later siblings are drawn over earlier ones.
 * Many handlers hold references to components of this screen, so they must not outlive it.
 */
#include "screens/GamePlayScreen.h"

#include <functional>
#include <iterator>

#include "board/Controller.h"
#include "daily/Calendar.h"
#include "daily/DailyChallengeManager.h"
#include "daily/NotificationManager.h"
#include "levels/GameManager.h"
#include "levels/LevelCatalog.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "screens/DangerLook.h"
#include "screens/DeadEndWatch.h"
#include "screens/HudMotion.h"
#include "screens/LevelField.h"
#include "screens/RowLayout.h"
#include "screens/Settings.h"
#include "screens/StorePanels.h"
#include "screens/TipLine.h"
#include "screens/UIManager.h"
#include "screens/UiLayout.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

namespace {

using ui::kDim;
using ui::kInk;
using ui::kWhite;
// A dark tint that turns a picture into its unusable look: the boosters' second icon and the off
// side of the setting switches.
constexpr pf::Color kOff{0.35f, 0.35f, 0.38f, 1};

// The panel kinds beyond the usual ones (Panel): what each stops while it is open.
constexpr Panel::Kind kCoversBoard{.coversBoard = true};
// Stops the countdown without counting as a cover over the board; the cage level's offer uses it.
constexpr Panel::Kind kStopsClock{.stopsClock = true};
// The same, but it also stays when all panels are hidden; the rating panel uses it.
constexpr Panel::Kind kStopsClockKept{.stopsClock = true, .keptByHideAll = true};
// For the connection panel, which holds up clock and board and must not vanish with a hide-all.
constexpr Panel::Kind kModalKept{.stopsClock = true, .coversBoard = true, .keptByHideAll = true};

using Layout = UiLayout;

// Calls an operation of the screen's UIManager (the controls and the manager go with the screen).
std::function<void()> Call(UIManager& ui, void (UIManager::*op)()) {
    // op is captured by value because the parameter ends with this call, while the returned
    // function is kept by a control.
    return [&ui, op] { (ui.*op)(); };
}

// Makes the HUD with its counters, boosters, notice and tips, and beside it on the canvas the
// pieces that must not depend on the HUD being visible: the dead-end watch, the part marker, the
// tutorial hand and the hard-level banner.
void BuildHud(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    pf::GameObject& hud = L.Node(&canvas, "GamePanel", 360, 640, 720, 1280);
    ui.gamePlayAnimator = &hud.AddComponent<pf::Animator>();
    hud.SetActive(false);
    ui.gamePanel = &hud.AddComponent<Panel>();
    // Under the HUD's controls: the red glow round the edges of the last seconds.
    pf::GameObject& glow = L.Picture(&hud, "DangerGlow", 360, 640, 720, 1280, "danger_glow");
    pf::GameObject& badge = L.Picture(&hud, "LevelBadge", 170, 110, 230, 64, "button_blue");
    ui.levelText = &L.Label(&badge, "LevelText", "Level 1", 170, 110, 210, 54, 36, kWhite);
    pf::GameObject& timeBadge = L.Picture(&hud, "TimeBadge", 450, 110, 170, 64, "panel");
    // Unlike the level text, the time is a sibling of its badge and not its child, so DangerLook
    // is given both and handles their sizes separately.
    ui.timeText = &L.Label(&hud, "TimeText", "00:00", 450, 110, 150, 54, 40);
    auto& danger = hud.AddComponent<DangerLook>();
    danger.animator = ui.gamePlayAnimator;
    danger.badge = timeBadge.GetComponent<pf::Image>();
    danger.time = ui.timeText;
    danger.glow = glow.GetComponent<pf::Image>();
    pf::Button& pause =
        L.Control(&hud, "PauseButton", "", 650, 110, 80, 80, "button", Call(ui, &UIManager::PauseGame));
    L.Picture(&pause.gameObject(), "PauseIcon", 650, 110, 50, 50, "icon_pause");
    // The start of the greeting order. The boosters and then the hint are appended as they are
    // made below, so the bounce runs through the booster row from left to right.
    danger.greet = {&badge, &pause.gameObject()};

    // Above the banner's strip at the bottom of the screen.
    constexpr float kBoosterY = 1136;
    // The boosters and the hint control all hang under this node, so switching allPowers switches
    // the whole row.
    pf::GameObject& powers = L.Node(&hud, "Boosters", 360, kBoosterY, 560, 120);
    ui.allPowers = &powers;
    struct Booster {
        const char* name;
        const char* icon;
        int item;
    };
    // item is the number ShowUnlockItemPanel receives, and DeadEndWatch offers the undo and the
    // replay by the same 2 and 3. The array index matters too: the notice's rings are placed with
    // rowX(2) and rowX(3), so those two entries must keep their places.
    const Booster boosters[] = {{"UnlockButton", "icon_unlock", 0},
                                {"UnscrewButton", "icon_unscrew", 1},
                                {"UndoButton", "icon_undo", 2},
                                {"ReplayButton", "icon_retry", 3}};
    // The boosters and, at its end, the hint: one row centred on the screen, 120 pixels apart, however
    // many there are.
    const size_t count = std::size(boosters);
    // With four boosters this is 360 + 120 * (i - 2): they stand at 120, 240, 360 and 480, and the
    // hint, at index 4, at 600. The five together are centred on 360.
    auto rowX = [&](size_t i) { return 360 + 120 * (static_cast<float>(i) - static_cast<float>(count) / 2); };
    for (size_t i = 0; i < count; ++i) {
        const Booster& b = boosters[i];
        // Copied out because the handler lives on after the table and the loop variable are gone.
        const int item = b.item;
        const float x = rowX(i);
        pf::Button& btn = L.Control(&powers, b.name, "", x, kBoosterY, 100, 100, "button_green",
                                    [&ui, item] { ui.ShowUnlockItemPanel(item); });
        // Child 0: the usable look; child 1: the unusable one.
        L.Picture(&btn.gameObject(), std::string(b.name) + "On", x, kBoosterY, 64, 64, b.icon);
        // The same icon as the usable look, only tinted, and hidden at first so that one of the
        // two shows.
        L.Picture(&btn.gameObject(), std::string(b.name) + "Off", x, kBoosterY, 64, 64, b.icon, kOff)
            .SetActive(false);
        danger.greet.push_back(&btn.gameObject());
        if (item == 2) ui.undoBtn = &btn;
        if (item == 1) ui.unscrewBtn = &btn;
    }

    // Between the tips' strip and the board when the board has no way out left, with rings on the undo
    // and the replay below.
    pf::GameObject& deadEnd = L.Picture(&hud, "DeadEndNotice", 360, 318, 600, 94, "badge");
    L.Label(&deadEnd, "DeadEndText", "No way out from here", 360, 302, 560, 46, 34, kWhite);
    L.Label(&deadEnd, "DeadEndHelp", "Undo a move or replay the part", 360, 342, 560, 30, 22, kWhite);
    // The rings are children of the notice although they lie far below it, so they come and go
    // with it. Made after the boosters, they are drawn over them.
    L.Picture(&deadEnd, "DeadEndUndoRing", rowX(2), kBoosterY, 150, 150, "hint_ring");
    L.Picture(&deadEnd, "DeadEndReplayRing", rowX(3), kBoosterY, 150, 150, "hint_ring");
    deadEnd.SetActive(false);
    // On an object of its own: it watches a part made by the driver's `load` too, with the HUD hidden.
    auto& watch = L.Node(&canvas, "DeadEndWatch", 360, 640, 10, 10).AddComponent<DeadEndWatch>();
    // The notice starts inactive, and ShowNotice compares against that state, so nothing happens
    // until the first dead end.
    watch.notice = &deadEnd.AddComponent<Panel>(Panel::kKept);
    // The hint: at the end of the booster row, beside the four boosters (and, like them, not on a daily
    // level).
    pf::Button& hint = L.Control(&powers, "HintButton", "", rowX(count), kBoosterY, 84, 84, "button",
                                 [&watch] { watch.OfferHint(); });
    L.Picture(&hint.gameObject(), "HintIcon", rowX(count), kBoosterY, 58, 58, "icon_hint");
    danger.greet.push_back(&hint.gameObject());
    // Over the pieces of the board, in the world: the rings of the hint's move.
    auto boardRing = [&hud](const char* name) {
        // A free world object and no child of the HUD, because ShowHint moves it to the world
        // position of a hole. The HUD is captured only to reach the engine.
        pf::GameObject& m = hud.engine().CreateObject(name);
        m.AddComponent<pf::SpriteRenderer>("hint_ring", pf::Vec2{0.95f, 0.95f}, 1000);
        m.SetActive(false);
        return &m;
    };
    watch.screwMark = boardRing("HintScrewMark");
    watch.holeMark = boardRing("HintHoleMark");
    // The lesson's words and the first-time tips, right under the level badge's row and above where the
    // highest lifted screw reaches (2 units over a hole at the top of the tallest board).
    pf::GameObject& tipStrip = L.Picture(&hud, "TipStrip", 360, 169, 600, 38, "panel");
    // TipLine lives on the HUD, not on the strip it is given, so it can still run while the strip
    // is hidden. The text is a child of the strip and disappears with it.
    auto& tips = hud.AddComponent<TipLine>();
    tips.screen = &ui;
    tips.strip = &tipStrip;
    tips.line = &L.Label(&tipStrip, "TipText", "", 360, 169, 570, 32, 26);
    tipStrip.SetActive(false);

    // In the top bar between the two counters.
    pf::GameObject& marker = L.Picture(&canvas, "PartTwoMarker", 360, 34, 160, 40, "badge");
    L.Label(&marker, "PartTwoText", "Part 2", 360, 34, 140, 36, 26, kWhite);
    marker.SetActive(false);
    ui.levelPart = &marker.AddComponent<Panel>(Panel::kKept);

    pf::GameObject& hand = L.Node(&canvas, "TutorialHand", 360, 640, 10, 10);
    // The fingertip lies at (0.36, 0.06) of the sprite from its top-left corner.
    pf::Vec2 size = pf::UiSize(150, 150);
    pf::GameObject& handImage = L.Picture(&hand, "HandImage", 360, 640, 150, 150, "hand");
    // Shifts the picture so that the node's own position is the fingertip. From the fingertip to
    // the sprite's centre it is 0.5 - 0.36 = 0.14 of the width to the right and 0.5 - 0.06 = 0.44
    // of the height down: 21 and 66 of the 150 pixels. Local y grows upwards, hence the minus.
    handImage.SetLocalPosition({0.14f * size.x, -0.44f * size.y, 0});
    hand.SetActive(false);
    ui.tutorialHand = &hand.AddComponent<Panel>(Panel::kKept);
    // Two empty nodes that only carry a position, one for the screw and one for the hole of the
    // lesson; they draw nothing.
    ui.tutorialScrewPos = &L.Node(&canvas, "TutorialScrewPos", 206, 512, 10, 10);
    ui.tutorialHolePos = &L.Node(&canvas, "TutorialHolePos", 552, 1024, 10, 10);

    pf::GameObject& hard = L.Picture(&canvas, "HardLevelPanel", 360, 420, 560, 150, "button_red");
    L.Label(&hard, "HardLevelText", "Hard Level!", 360, 420, 520, 110, 60, kWhite);
    hard.SetActive(false);
    // The banner holds back the board but not the countdown.
    ui.hardLevelPanel = &hard.AddComponent<Panel>(kCoversBoard);
}

// The calendar panel: month header with its arrows, the weekday heading, 6 rows of 7 day cells, the
// progress bar with its reward tiers, and the play, play-with-ad and close controls. The window lies
// between the counters and the tab bar.
void BuildCalendar(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    // A window 980 high centred on y 570 reaches from 80 to 1060. The top bar ends at 80 and the
    // tab bar begins at 1138 - 60 = 1078, so a taller window would run into one of them.
    pf::GameObject& panel = L.Modal(&canvas, "CalendarPanel", "Daily Challenge", 980, 570);
    ui.calendarPanel = &panel.AddComponent<Panel>();
    // The arrows and play controls below capture this component by reference; it sits on the panel
    // that holds them, so they go together.
    auto& cal = panel.AddComponent<Calendar>();
    cal.screen = &ui;
    cal.MonthAndYear = &L.Label(&panel, "MonthAndYear", "", 360, 225, 380, 60, 40);
    L.Control(&panel, "CalendarPrevButton", "<", 130, 225, 80, 70, "button_blue",
              [&cal] { cal.SwitchMonth(-1); });
    L.Control(&panel, "CalendarNextButton", ">", 590, 225, 80, 70, "button_blue",
              [&cal] { cal.SwitchMonth(1); });

    // Cells of 74 leave gaps of 6 between columns and 4 between rows. The six rows have their
    // centres from 365 to 365 + 5 * 78 = 755, which keeps them above the tier icons of the
    // progress bar.
    constexpr float kCell = 74, kStepX = 80, kStepY = 78, kTop = 365;
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // c - 3 centres the seven columns on x 360: Sunday at 120, Saturday at 600. The day cells use
    // the same formula, so a change must be made in both places.
    for (int c = 0; c < 7; ++c)
        L.Label(&panel, std::string("Weekday") + weekdays[c], weekdays[c], 360 + (c - 3) * kStepX, 295, 76,
                36, 24, c == 0 ? pf::Color{0.7f, 0.2f, 0.1f, 1} : kInk);
    // Six rows are needed at most: a month of 31 days that starts on a Saturday fills 6 + 31 = 37
    // places, more than five rows hold.
    for (int r = 0; r < 6; ++r) {
        pf::GameObject& week = L.Node(&panel, "Week" + std::to_string(r), 360, kTop + r * kStepY, 560, kCell);
        cal.weeks[static_cast<size_t>(r)] = &week;
        for (int c = 0; c < 7; ++c) {
            // The place in the grid, not the day of the month: row 2, column 3 is 17 and makes
            // "CalendarDay17" whatever date it shows.
            const int n = 7 * r + c;
            const float x = 360 + (c - 3) * kStepX, y = kTop + r * kStepY;
            const std::string name = "CalendarDay" + std::to_string(n);
            pf::GameObject& cell = L.Picture(&week, name, x, y, kCell, kCell, "day_cell", kWhite, true);
            // The button gets no handler here, and Calendar is handed only the week nodes. The
            // number, the marker and the check mark are added to each cell in this order.
            cell.AddComponent<pf::Button>();
            L.Label(&cell, name + "Number", "", x - 4, y - 8, 56, 40, 30);
            L.Picture(&cell, name + "Marker", x + 20, y + 22, 30, 30, "icon_play", {0.25f, 0.6f, 0.2f, 1})
                .SetActive(false);
            L.Picture(&cell, name + "Mark", x + 26, y - 26, 30, 30, "check").SetActive(false);
        }
    }

    // The reward tiers along the bar: each icon stands over the end of its tier.
    constexpr float kBarX = 360, kBarY = 860, kBarW = 520, kBarH = 36;
    L.Picture(&panel, "ProgressBarBack", kBarX, kBarY, kBarW, kBarH, "bar_bg");
    // 512 by 26 inside a back of 520 by 36, which leaves a rim of 4 pixels at the sides and 5
    // above and below. The fill starts at 0, so the bar is empty until it is set.
    pf::GameObject& fill =
        L.Picture(&panel, "ProgressBarFill", kBarX, kBarY, kBarW - 8, kBarH - 10, "bar_fill");
    cal.barToFill = fill.GetComponent<pf::Image>();
    cal.barToFill->fill = 0;
    // The first tier ends at 5 wins and the second at 10, with the last number as the reward. The
    // icon pointer is null here because the icons do not exist yet; the loop sets it on a copy of
    // each entry.
    const LevelRange tiers[] = {{0, 5, nullptr, 5}, {5, 10, nullptr, 10}};
    const float tierCount = static_cast<float>(std::size(tiers));
    for (size_t i = 0; i < std::size(tiers); ++i) {
        LevelRange tier = tiers[i];
        // The bar runs from 100 to 620, so the tiers end at 360 and 620. Taking off 56 puts the
        // icons at 304 and 564 and leaves the room beside them for the amount, 52 further right.
        const float x = kBarX - kBarW / 2 + kBarW * static_cast<float>(i + 1) / tierCount - 56;
        pf::GameObject& icon =
            L.Picture(&panel, "TierReward" + std::to_string(i), x, kBarY - 50, 56, 56, "icon_ticket");
        // Both labels are children of the icon, although the second stands below the bar, so
        // hiding the icon hides the whole tier.
        L.Label(&icon, "TierRewardText" + std::to_string(i), "+" + std::to_string(tier.rewardVal), x + 52,
                kBarY - 50, 70, 40, 28);
        L.Label(&icon, "TierCount" + std::to_string(i), std::to_string(tier._levelMax) + " wins", x + 20,
                kBarY + 40, 130, 34, 24);
        tier.rewardObj = &icon;
        cal.levelRange.push_back(tier);
    }

    // Play alone in the middle; with the play-with-ad control beside it, the two centred together.
    constexpr float kPlayY = 975;
    pf::GameObject& row = L.Node(&panel, "DailyPlayRow", 360, kPlayY, 560, 100);
    // Sits on the row node, so both controls must be its children to be placed by it. The x values
    // below are starting places only.
    row.AddComponent<RowLayout>();
    pf::Button& play = L.Control(&row, "DailyPlayButton", "Play", 360, kPlayY, 250, 100, "button_green",
                                 [&cal] { cal.PlayLevel(false); });
    // Relies on a control's caption being its first child; anything put before it would leave
    // playText pointing elsewhere or null.
    cal.playText = play.gameObject().GetChild(0)->GetComponent<pf::Text>();
    pf::Button& ad = L.Control(&row, "DailyPlayAdButton", "Watch Ad", 490, kPlayY, 220, 100, "button",
                               [&cal] { cal.PlayLevel(true); });
    cal.playAdBtn = &ad.gameObject();
    cal.playAdBtn->SetActive(false);
    L.Control(&panel, "CalendarCloseButton", "", 630, 150, 70, 70, "button_red",
              Call(ui, &UIManager::HideCalender));
    L.Label(&panel, "CalendarCloseCross", "X", 630, 150, 50, 50, 36, kWhite);
}

// The full-size menu with the game's title, its main controls and the field for choosing a level.
// It stays hidden until the manager shows it.
void BuildMenu(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    pf::GameObject& menu =
        L.Picture(&canvas, "MainPanel", 360, 640, 720, 1280, "white", {0.93f, 0.86f, 0.72f, 1}, true);
    menu.SetActive(false);
    ui.mainPanel = &menu.AddComponent<Panel>();
    L.Label(&menu, "GameTitle", "Plankfall", 360, 300, 600, 120, 96);
    L.Control(&menu, "PlayButton", "Play", 360, 620, 360, 120, "button_green",
              Call(ui, &UIManager::StartLevel));
    // This control is also kept in the manager, which needs to reach it later; Play and Settings
    // only need their handlers.
    ui.dailyChallenegBtn = &L.Control(&menu, "DailyButton", "Daily Challenge", 360, 770, 360, 100, "button",
                                      Call(ui, &UIManager::ShowCalender));
    L.Control(&menu, "SettingsButton", "Settings", 360, 900, 300, 90, "button_blue",
              Call(ui, &UIManager::ShowSettingPanel));
    pf::GameObject& field = L.Picture(&menu, "LevelNumberField", 290, 1020, 200, 80, "panel", kWhite, true);
    ui.levelNum = &field.AddComponent<pf::TextInput>();
    // LevelField joins the two halves of the field: the TextInput on the same object, which takes
    // the typing, and a separate label that shows it.
    auto& typing = field.AddComponent<LevelField>();
    typing.input = ui.levelNum;
    typing.shown = &L.Label(&field, "LevelNumberText", "", 290, 1020, 170, 56, 36);
    // The handler takes no argument: the typed number stays in ui.levelNum.
    L.Control(&menu, "JumpButton", "Go", 470, 1020, 120, 80, "button",
              Call(ui, &UIManager::StartSpecificLevel));

    // Made with the menu, so the counters, results and tab bar that follow are drawn over the skin
    // panel.
    BuildSkinPanel(L, canvas, ui);
}

// The main menu's tab bar: drawn over the shop, which it opens and leaves.
void BuildMainBar(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    // Above the banner's strip at the bottom of the screen.
    constexpr float kBarY = 1138;
    pf::GameObject& bar = L.Picture(&canvas, "MainBar", 360, kBarY, 720, 120, "panel", kWhite, true);
    bar.SetActive(false);
    ui.mainBar = &bar.AddComponent<Panel>();
    // field is the address of one of the manager's pointers, which lets a single loop fill three
    // different fields.
    struct Tab {
        const char* name;
        const char* marker;
        const char* icon;
        float x;
        void (UIManager::*op)();
        pf::GameObject** field;
    };
    // The names mislead here: shopBtn, homeBtn and skinBtn receive the marker pictures behind the
    // tabs, not the buttons that are tapped.
    const Tab tabs[] = {{"ShopTab", "ShopMarker", "icon_shop", 150, &UIManager::ShowShop, &ui.shopBtn},
                        {"HomeTab", "HomeMarker", "icon_home", 360, &UIManager::ShowHome, &ui.homeBtn},
                        {"SkinTab", "SkinMarker", "icon_skin", 570, &UIManager::ShowSkin, &ui.skinBtn}};
    // The marker is made before its tab and so lies behind it. At 176 wide behind a button of 100
    // it shows 38 pixels on either side.
    for (const Tab& t : tabs) {
        *t.field = &L.Picture(&bar, t.marker, t.x, kBarY, 176, 104, "button_green");
        pf::Button& tab = L.Control(&bar, t.name, "", t.x, kBarY, 100, 100, "button", Call(ui, t.op));
        L.Picture(&tab.gameObject(), std::string(t.name) + "Icon", t.x, kBarY, 66, 66, t.icon);
    }
}

// The calendar and the daily lesson, opened from the main menu over its tab bar.
void BuildMenuOverlays(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    // The calendar comes before the lesson, so the lesson is drawn over it when both are open.
    BuildCalendar(L, canvas, ui);

    pf::GameObject& tutorial = L.Modal(&canvas, "ChallengeTutorialPanel", "Daily Challenge");
    ui.challengeTutorialPanel = &tutorial.AddComponent<Panel>();
    L.Label(&tutorial, "ChallengeTutorialText", "Put every screw in a hole of its own colour.", 360, 620, 520,
            140, 34);
    L.Control(&tutorial, "ContinueTutorialButton", "Continue", 360, 800, 300, 100, "button_green",
              Call(ui, &UIManager::CloseChallenegTutorial));
}

// Builds the bar of the two counters and the fps text. It hangs directly on the canvas and is not
// switched off here, so it shows with the menu as well as with the HUD.
void BuildCounters(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    // Always on screen: the two counters (the reward flight lands on the ticket counter) and the fps text.
    pf::GameObject& top = L.Node(&canvas, "TopBar", 360, 40, 720, 80);
    pf::GameObject& tickets = L.Picture(&top, "TicketBadge", 120, 40, 190, 60, "badge");
    pf::GameObject& ticketIcon = L.Picture(&top, "TicketIcon", 55, 40, 56, 56, "icon_ticket");
    // They read the record from the start: a screen that opens straight on a level (next, retry) never
    // passes the main menu's refresh.
    const GameConstants& record = GameConstants::Instance();
    // Mind the names: cashText shows record.Coins beside the ticket icon, while coinText shows
    // record.CoinsCurrency beside the cash icon.
    ui.cashText = &L.Label(&top, "CashText", std::to_string(record.Coins), 140, 40, 120, 50, 34, kWhite);
    // At the same place as the ticket icon, (55, 40), so a flight that ends here lands on it. Move
    // both together.
    ui.endCashPoint = &L.Node(&top, "CashPoint", 55, 40, 10, 10);
    pf::GameObject& cash = L.Picture(&top, "CashBadge", 600, 40, 190, 60, "badge");
    pf::GameObject& cashIcon = L.Picture(&top, "CashIcon", 535, 40, 56, 56, "icon_cash");
    ui.coinText =
        &L.Label(&top, "CoinText", std::to_string(record.CoinsCurrency), 620, 40, 120, 50, 34, kWhite);
    auto& ticketPop = top.AddComponent<CounterPop>();
    ticketPop.number = ui.cashText;
    // Badge, icon and number are siblings under the bar, with no common parent of their own, so
    // all three are listed.
    ticketPop.parts = {&tickets, &ticketIcon, &ui.cashText->gameObject()};
    auto& cashPop = top.AddComponent<CounterPop>();
    cashPop.number = ui.coinText;
    cashPop.parts = {&cash, &cashIcon, &ui.coinText->gameObject()};
    // Between the counters, clear of the banner's strip at the bottom.
    ui.fpsText = &L.Label(&top, "FpsText", "", 360, 66, 120, 20, 16, {1, 1, 1, 0.8f});
}

// Makes the panels that end or interrupt a level: part won, level won, time up, reward, item
// offer, break, cage offer and rating. When two are open at once, the one made later lies on top.
void BuildResults(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    pf::GameObject& part = L.Modal(&canvas, "PartCompletePanel", "Well Done!", 420);
    ui.partCompletePanel = &part.AddComponent<Panel>();
    L.Picture(&part, "PartCompleteCheck", 360, 610, 110, 110, "check");
    L.Label(&part, "PartCompleteText", "Part cleared!", 360, 700, 540, 60, 38);

    pf::GameObject& done = L.Modal(&canvas, "CompletePanel", "Level Complete!");
    ui.completePanel = &done.AddComponent<Panel>();
    L.Picture(&done, "CompleteStar", 360, 540, 120, 120, "star");
    // The won panel lies over the part-won panel: the completion time is read here.
    ui.playTime = &L.Label(&done, "PlayTime", "", 360, 635, 540, 44, 30);
    L.Control(&done, "NextButton", "Next", 360, 720, 300, 100, "button_green",
              Call(ui, &UIManager::NextLevel));
    // Home calls RestartLevel, here and on the fail panel; playing again goes through ReTryLevel
    // and ReTryLevelPart instead.
    L.Control(&done, "HomeButton", "Home", 360, 840, 260, 90, "button_blue",
              Call(ui, &UIManager::RestartLevel));

    pf::GameObject& fail = L.Modal(&canvas, "FailPanel", "Time's Up!", 700);
    ui.failPanel = &fail.AddComponent<Panel>();
    L.Control(&fail, "ExtraTimeButton", "+60 s", 360, 520, 340, 100, "button_green",
              Call(ui, &UIManager::AddExtraTime));
    // Kept in the manager, unlike the other controls of this panel, so that it can be changed on
    // its own.
    ui.retryPartBtn = &L.Control(&fail, "RetryPartButton", "Retry Part", 360, 640, 340, 100, "button",
                                 Call(ui, &UIManager::ReTryLevelPart));
    L.Control(&fail, "RetryButton", "Retry Level", 360, 760, 340, 100, "button",
              Call(ui, &UIManager::ReTryLevel));
    L.Control(&fail, "FailHomeButton", "Home", 360, 880, 260, 90, "button_blue",
              Call(ui, &UIManager::RestartLevel));

    pf::GameObject& reward = L.Modal(&canvas, "RewardPanel", "Level Reward");
    ui.rewardPanel = &reward.AddComponent<Panel>(Panel::kModal);
    L.Picture(&reward, "RewardIcon", 320, 550, 120, 120, "icon_ticket");
    // Fixed text that no field points at: if the size of the reward changes, this label has to be
    // changed by hand.
    L.Label(&reward, "RewardAmount", "+1", 430, 550, 120, 80, 56);
    L.Label(&reward, "RewardText", "A ticket for your win", 360, 630, 540, 50, 32);
    L.Control(&reward, "CollectButton", "Collect", 360, 720, 300, 100, "button_green",
              Call(ui, &UIManager::CollectReward));
    L.Control(&reward, "NoThanksButton", "No Thanks", 360, 840, 260, 90, "button_red",
              Call(ui, &UIManager::HideRewardPanel));

    // Its place in this sequence counts: the shop is built after the results so that it can open
    // over this offer.
    BuildRewardItemPanel(L, canvas, ui);

    pf::GameObject& wait = L.Modal(&canvas, "WaitAdPanel", "Take a Break", 420);
    ui.waitAdPanel = &wait.AddComponent<Panel>(Panel::kModal);
    L.Label(&wait, "WaitText", "Rest a moment: the clock waits.", 360, 600, 540, 44, 30);
    L.Control(&wait, "ContinueButton", "Continue", 360, 700, 300, 100, "button_green",
              Call(ui, &UIManager::HideWaitPanel));

    pf::GameObject& special = L.Modal(&canvas, "SpecialPanel", "Free the Puppy!");
    ui.specialPanel = &special.AddComponent<Panel>(kStopsClock);
    L.Picture(&special, "SpecialDog", 360, 540, 140, 140, "cage");
    L.Label(&special, "SpecialText", "Watch an ad to play the cage level.", 360, 645, 560, 44, 28);
    L.Control(&special, "WatchAdButton", "Watch Ad", 360, 740, 300, 100, "button_green",
              Call(ui, &UIManager::StartSpecial));
    L.Control(&special, "SkipButton", "Skip", 360, 855, 260, 90, "button_red",
              Call(ui, &UIManager::HideSpecialPanel));

    pf::GameObject& rate = L.Modal(&canvas, "RateUsPanel", "Enjoying Plankfall?");
    L.Label(&rate, "RateUsText", "Tap a star to rate the game", 360, 520, 540, 50, 32);
    ui.rateUsPanel = &rate.AddComponent<Panel>(kStopsClockKept);
    // i is both the rating and the place: the stars stand at 150, 255, 360, 465 and 570, with 15
    // pixels between buttons of 90. The handler captures i by value, so each star keeps its own
    // number.
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        pf::Button& b = L.Control(&rate, "Rate" + n + "Button", "", 150 + 105.0f * (i - 1), 620, 90, 90,
                                  "button", [&ui, i] { ui.RateNow(i); });
        L.Picture(&b.gameObject(), "Rate" + n + "Star", 150 + 105.0f * (i - 1), 620, 60, 60, "star");
    }
    L.Control(&rate, "RateCloseButton", "Later", 360, 800, 260, 90, "button_red",
              Call(ui, &UIManager::HideRateUspanel));
}

// The settings panel: a row per setting (icon, name, a switch whose child 0 is its on look and child 1
// its off look), the policy link and the close control.
void BuildSettings(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    pf::GameObject& panel = L.Modal(&canvas, "SettingPanel", "Settings", 780);
    ui.settingPanel = &panel.AddComponent<Panel>();
    auto& settings = panel.AddComponent<Settings>();
    // Read while the screen is being built, so ui.policyUrl must already hold the address at this
    // point.
    settings.policyUrl = ui.policyUrl;
    // One table row describes a whole setting. toggle is the operation its switch calls; image and
    // iconImage are addresses of the Settings fields that the loop fills with the pictures it
    // makes.
    struct Row {
        const char* name;
        const char* label;
        const char* icon;
        void (Settings::*toggle)();
        pf::Image** image;
        pf::Image** iconImage;
    };
    const Row rows[] = {
        {"Sound", "Sound", "icon_sound", &Settings::ToggleSound, &settings.soundImage, &settings.soundIcon},
        {"Music", "Music", "icon_music", &Settings::ToggleMusic, &settings.musicImage, &settings.musicIcon},
        {"Haptic", "Vibration", "icon_haptic", &Settings::ToggleHaptic, &settings.hapticImage,
         &settings.hapticIcon}};
    // Moves down by 115 a row: the settings stand at 440, 555 and 670, and y leaves the loop as
    // 785. The policy link at 805 and the close control at 920 are placed from it, so a further
    // row pushes them down.
    float y = 440;
    for (const Row& r : rows) {
        const std::string name = r.name;
        *r.iconImage = L.Picture(&panel, name + "Icon", 170, y, 76, 76, r.icon).GetComponent<pf::Image>();
        // Left-aligned, so the names begin in line at 325 - 105 = 220, just right of the icons,
        // which end at 208.
        L.Label(&panel, name + "Label", r.label, 325, y, 210, 60, 38).align = pf::TextAlign::Left;
        auto toggle = r.toggle;
        pf::Button& sw = L.Control(&panel, name + "Toggle", "", 530, y, 170, 80, "white",
                                   [&settings, toggle] { (settings.*toggle)(); });
        pf::GameObject& o = sw.gameObject();
        // The button's own picture is made fully transparent. It remains as the area of the
        // switch, while the on and off children give it its look.
        o.GetComponent<pf::Image>()->color = {1, 1, 1, 0};
        pf::GameObject& on = L.Picture(&o, name + "On", 530, y, 170, 80, "button_green");
        L.Label(&on, name + "OnText", "ON", 530, y, 150, 60, 36, kWhite);
        pf::GameObject& off = L.Picture(&o, name + "Off", 530, y, 170, 80, "button", kOff);
        L.Label(&off, name + "OffText", "OFF", 530, y, 150, 60, 36, {0.85f, 0.85f, 0.87f, 1});
        // The switch is built showing its on side, so exactly one of the two looks is visible from
        // the start.
        off.SetActive(false);
        *r.image = o.GetComponent<pf::Image>();
        y += 115;
    }
    L.Control(&panel, "PolicyButton", "Privacy Policy", 360, y + 20, 360, 90, "button_blue",
              [&settings] { settings.OpenPolicy(); });
    L.Control(&panel, "SettingsCloseButton", "Close", 360, y + 135, 260, 90, "button_red",
              Call(ui, &UIManager::HideSettingPanel));
}

// Makes the panels that may come up over anything else: pause, settings, leaving the game and the
// connection notice. They are built after all the others for that reason.
void BuildOverlays(Layout& L, pf::GameObject& canvas, UIManager& ui) {
    pf::GameObject& pause = L.Modal(&canvas, "PausePanel", "Paused", 420);
    ui.pausePanel = &pause.AddComponent<Panel>(Panel::kModal);
    L.Label(&pause, "PauseText", "The countdown waits for you.", 360, 600, 540, 44, 30);
    L.Control(&pause, "ResumeButton", "Resume", 360, 700, 300, 100, "button_green",
              Call(ui, &UIManager::UnpauseGame));

    BuildSettings(L, canvas, ui);

    pf::GameObject& exit = L.Modal(&canvas, "ExitPanel", "Leave the Game?", 420);
    ui.exitPanel = &exit.AddComponent<Panel>(Panel::kModal);
    L.Label(&exit, "ExitText", "Your progress is kept.", 360, 600, 540, 44, 30);
    L.Control(&exit, "StayButton", "Stay", 250, 700, 200, 100, "button_green",
              Call(ui, &UIManager::HideExitPanel));
    L.Control(&exit, "QuitButton", "Quit", 470, 700, 200, 100, "button_red", Call(ui, &UIManager::QuitApp));

    // Alike on the loading screen and here: the same words, the same control.
    pf::GameObject& net = L.Modal(&canvas, "InternetPanel", "No Internet", 480);
    ui.internetPanel = &net.AddComponent<Panel>(kModalKept);
    L.Label(&net, "InternetPanelText", "Please check your connection", 360, 580, 540, 50, 32);
    L.Label(&net, "InternetPanelText2", "and try again.", 360, 630, 540, 50, 32);
    L.Control(&net, "RetryInternetButton", "Retry", 360, 740, 300, 100, "button_green",
              Call(ui, &UIManager::CheckInternet));

    // Made last, so the flying ticket is drawn over the panels built before it on its way to the
    // counter. The field is called cashObj, but the picture is the ticket.
    pf::GameObject& cash = L.Picture(&canvas, "CashFly", 360, 640, 70, 70, "icon_ticket");
    cash.SetActive(false);
    ui.cashObj = &cash.AddComponent<Panel>(Panel::kKept);
}

}  // namespace

// Builds the screen in order of need: world objects, the manager, the panels that fill its fields,
// and last the game manager, which is switched on when everything it points to exists.
void BuildGamePlayScreen(pf::Engine& engine) {
    // Called only so that the instance exists from here on; the result is not used.
    SoundsManager::Instance();

    pf::GameObject& fx = engine.CreateObject("HitParticle");
    auto& hit = fx.AddComponent<pf::ParticleSystem>("hit", 0.45f);

    std::vector<pf::GameObject*> backgrounds;
    for (int i = 0; i < 4; ++i) {
        pf::GameObject& bg = engine.CreateObject("Background" + std::to_string(i));
        // 720 / 128 = 5.625 by 1280 / 128 = 10 world units: the whole portrait layout at 128
        // pixels a unit. The four start hidden and are handed to the game manager as a list.
        bg.AddComponent<pf::SpriteRenderer>("bg/" + std::to_string(i), pf::Vec2{720.0f / 128, 10}, -1000);
        bg.SetActive(false);
        backgrounds.push_back(&bg);
    }

    pf::GameObject& ctlObj = engine.CreateObject("Controller");
    // Made before the managers it works with, so its game and screen pointers are filled at the
    // end of this function.
    auto& ctl = ctlObj.AddComponent<Controller>();
    ctl.hitParticle = &hit;
    ctl.SetTriggerArea({0, -20}, {60, 20});

    // Draw order is tree order: the HUD first, then the menus, the result panels and the overlays.
    Layout L(engine);
    pf::GameObject& canvas = L.Node(nullptr, "Canvas", 360, 640, 720, 1280);
    // Must exist before the Build functions run: they write into its fields and bind handlers to
    // it by reference.
    auto& ui = engine.CreateObject("UIManager").AddComponent<UIManager>();
    BuildHud(L, canvas, ui);
    BuildMenu(L, canvas, ui);
    BuildCounters(L, canvas, ui);
    BuildResults(L, canvas, ui);
    // Over every panel it can be opened from (the skin store, the reward item offer).
    BuildShopPanel(L, canvas, ui);
    BuildMainBar(L, canvas, ui);
    BuildMenuOverlays(L, canvas, ui);
    BuildOverlays(L, canvas, ui);

    NotificationManager::Instance();  // made on the boot screen; here when the run starts on this screen
    engine.CreateObject("DailyChallengeManager").AddComponent<DailyChallengeManager>().screen = &ui;

    pf::GameObject& gmObj = engine.CreateObject("GameManager");
    // Inactive while the component is added and wired. If it were active, it could begin to run
    // before its levels, backgrounds and screen are set.
    gmObj.SetActive(false);
    auto& gm = gmObj.AddComponent<GameManager>();
    // The levels come from the catalog that is current at this moment, so it has to be chosen
    // before the screen is built.
    const LevelCatalog& cat = LevelCatalog::Current();
    gm.easyParts = cat.easyParts;
    gm.hardParts = cat.hardParts;
    gm.cageLevel = cat.cageLevel;
    gm.dailyLevel = cat.dailyLevel;
    gm.gameBg = backgrounds;
    ctl.game = &gm;
    ctl.screen = &ui;
    gm.screen = &ui;
    // Must stay the last step: from here on the game manager may run, and it finds the controller,
    // the screen and the levels connected.
    gmObj.SetActive(true);
}
