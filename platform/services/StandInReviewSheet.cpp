/*
 * Draws the review service's sheet as ordinary UI objects and turns taps on it into calls on the
 * service. The service owns the state: Update polls it and builds, recolours or removes the
 * objects to match, while the button listeners change nothing here themselves. The component sits
 * on a host object apart from the sheet's root, so it outlives a closed sheet and can build the
 * next.
 */
#include "platform/services/StandInReviewSheet.h"

#include "platform/scene/Engine.h"
#include "platform/services/StandInReviewService.h"
#include "platform/ui/OverlayBuilder.h"

namespace pf {

namespace {

using overlay::Node;
using overlay::Picture;

// A text one line high.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, float x, float y, float w,
            float px, Color color, TextAlign align = TextAlign::Center, bool bold = false) {
    return overlay::Label(parent, name, text, x, y, w, px * 1.4f, px, color, align, bold);
}

constexpr Color kScrim{0, 0, 0, 0.5f};
constexpr Color kSheet{1, 1, 1, 1};
constexpr Color kTitle{0.12f, 0.12f, 0.13f, 1};
constexpr Color kGrey{0.37f, 0.39f, 0.41f, 1};
constexpr Color kHandle{0.78f, 0.79f, 0.8f, 1};
constexpr Color kAccent{0.0f, 0.45f, 0.39f, 1};
constexpr Color kStarOff{0.55f, 0.56f, 0.58f, 0.55f};
constexpr Color kStarOn{1, 1, 1, 1};
constexpr float kTop = 740;  // the sheet's upper edge in layout pixels

}  // namespace

// The component keeps a reference to `service`, which must therefore outlive the host object.
StandInReviewSheet& InstallReviewSheet(Engine& engine, StandInReviewService& service, ReviewSheetLook look) {
    GameObject& host = engine.CreateObject("ReviewSheetHost");
    engine.DontDestroyOnLoad(host);
    return host.AddComponent<StandInReviewSheet>(service, std::move(look));
}

void StandInReviewSheet::Update() {
    if (service_.sheetOpen() && !sheet_) Build();
    if (!service_.sheetOpen() && sheet_) {
        engine().Destroy(*sheet_);
        // Cleared so that the next opening builds a new sheet and Refresh is not run on the
        // destroyed one.
        sheet_ = nullptr;
    }
    if (sheet_) Refresh();
}

void StandInReviewSheet::OnDestroy() {
    // The sheet is a root of its own, not a child of the host, so it has to be removed here.
    if (sheet_ && !sheet_->destroyed()) engine().Destroy(*sheet_);
    sheet_ = nullptr;
}

void StandInReviewSheet::Build() {
    // A root of its own, made now, so it is drawn after (over) everything on screen and takes the taps.
    GameObject& root = engine().CreateObject("ReviewSheet");
    // Otherwise a screen load could destroy the root while sheet_ still points to it.
    engine().DontDestroyOnLoad(root);
    root.SetPosition(UiPx(360, 640));
    root.AddComponent<UIElement>(UiSize(720, 1280));
    root.AddComponent<Image>("white", kScrim).raycastTarget = true;
    // The body reaches the bottom edge: 1280 - 740 gives a height of 540, centred at 740 + 270 =
    // 1010.
    const float h = 1280 - kTop, cy = kTop + h / 2;
    Picture(root, "ReviewSheetBody", 360, cy, 720, h, "white", kSheet, true);
    Picture(root, "ReviewSheetHandle", 360, kTop + 22, 64, 8, "white", kHandle);
    Picture(root, "ReviewAppIcon", 92, kTop + 100, 88, 88, look_.iconSprite, kStarOn);
    Label(root, "ReviewAppName", look_.appName, 400, kTop + 82, 480, 34, kTitle, TextAlign::Left, true);
    Label(root, "ReviewTitle", "Rate this app", 400, kTop + 124, 480, 26, kGrey, TextAlign::Left);
    Label(root, "ReviewPrompt", "Tell others what you think about this app", 360, kTop + 210, 640, 26, kGrey);
    for (int i = 1; i <= 5; ++i) {
        // Star 3 sits in the middle at 360, star 1 at 152 and star 5 at 568; 92 wide in steps of
        // 104, they stand 12 apart.
        float x = 360 + (i - 3) * 104.0f;
        GameObject& star = Node(root, "ReviewStar" + std::to_string(i), x, kTop + 300, 92, 92);
        star.AddComponent<Image>("star", kStarOff);
        star.AddComponent<Button>().AddListener([this, i] { service_.SetStars(i); });
    }
    GameObject& notNow = Node(root, "ReviewNotNowButton", 430, kTop + 440, 170, 76);
    notNow.AddComponent<Button>().AddListener([this] { service_.NotNow(); });
    Label(notNow, "ReviewNotNowLabel", "Not now", 430, kTop + 440, 170, 28, kAccent, TextAlign::Center, true);
    GameObject& submit = Node(root, "ReviewSubmitButton", 610, kTop + 440, 170, 76);
    submit.AddComponent<Image>("white", kAccent);
    submit.AddComponent<Button>().AddListener([this] { service_.Submit(); });
    Label(submit, "ReviewSubmitLabel", "Submit", 610, kTop + 440, 170, 28, kSheet, TextAlign::Center, true);
    sheet_ = &root;
    // No star count matches -1, so Refresh always sets up the new objects, even when the last
    // sheet also closed at 0 stars.
    shownStars_ = -1;
    Refresh();
}

void StandInReviewSheet::Refresh() {
    int stars = service_.stars();
    // Update calls this every time, so the searches by name run only after a change.
    if (stars == shownStars_) return;
    shownStars_ = stars;
    // With 3 stars chosen, 1 to 3 are lit and 4 and 5 dimmed.
    for (int i = 1; i <= 5; ++i)
        if (GameObject* star = sheet_->FindDeep("ReviewStar" + std::to_string(i)))
            star->GetComponent<Image>()->color = i <= stars ? kStarOn : kStarOff;
    if (GameObject* submit = sheet_->FindDeep("ReviewSubmitButton")) {
        submit->GetComponent<Button>()->interactable = stars > 0;
        // Greyed until a star is chosen, as the store's sheet does.
        submit->GetComponent<Image>()->color = stars > 0 ? kAccent : kHandle;
    }
}

}  // namespace pf
