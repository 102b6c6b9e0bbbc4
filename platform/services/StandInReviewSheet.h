// What the review stand-in's sheet looks like: the store's bottom sheet over the whole screen, drawn and
// answered through the UI layer like any panel (so the window shows it, screenshots have it and the
// headless driver clicks it by name): the app's icon and name, "Rate this app", five stars
// (ReviewStar1 ... ReviewStar5), Not now (ReviewNotNowButton) and Submit (ReviewSubmitButton, usable
// once a star is chosen). The view lives on an object that survives screen loads and puts the sheet on
// top of whatever is on screen while the stand-in's sheet is open.
#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace pf {

class Engine;
class GameObject;
class StandInReviewService;

struct ReviewSheetLook {
    std::string appName = "This app";
    std::string iconSprite = "white";  // a sprite name of the game's art
};

class StandInReviewSheet : public Component {
  public:
    StandInReviewSheet(StandInReviewService& service, ReviewSheetLook look)
        : service_(service), look_(std::move(look)) {}
    void Update() override;
    void OnDestroy() override;
    GameObject* sheet() const { return sheet_; }

  private:
    void Build();
    void Refresh();
    StandInReviewService& service_;
    ReviewSheetLook look_;
    GameObject* sheet_ = nullptr;
    int shownStars_ = -1;
};

// Puts the view of `service`'s sheet on a long-lived object of `engine`.
StandInReviewSheet& InstallReviewSheet(Engine& engine, StandInReviewService& service, ReviewSheetLook look);

}  // namespace pf
