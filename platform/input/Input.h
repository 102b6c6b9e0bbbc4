// Input of one frame, in logical screen pixels of the portrait layout (720 x 1280, y down): the tap that
// went down this frame, the back key, the text typed on the keyboard, and the camera that maps screen
// points to world points.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace pf {

constexpr float kScreenWidth = 720.0f;
constexpr float kScreenHeight = 1280.0f;

// Orthographic camera facing the board: `height` world units tall, centred on `center`, y up.
struct Camera {
    Vec2 center{0, 0};
    float height = 10.0f;
    float pixelsPerUnit() const { return kScreenHeight / height; }
    Vec3 ScreenToWorld(Vec2 px) const {
        float ppu = pixelsPerUnit();
        return {center.x + (px.x - kScreenWidth / 2) / ppu, center.y + (kScreenHeight / 2 - px.y) / ppu, 0};
    }
    Vec2 WorldToScreen(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {(w.x - center.x) * ppu + kScreenWidth / 2, kScreenHeight / 2 - (w.y - center.y) * ppu};
    }
    bool operator==(const Camera&) const = default;
};

class Input {
  public:
    // The backends push what happened; the frame loop clears it after each frame.
    void PushTap(Vec2 screenPx) { pendingTap_ = screenPx; }
    void PushBackKey() { pendingBack_ = true; }
    // Typed text (UTF-8), and the erase key.
    void PushText(const std::string& utf8) { pendingText_ += utf8; }
    void PushErase() { ++pendingErase_; }

    // Moves pushed input into this frame.
    void BeginFrame() {
        tapDown_ = pendingTap_.has_value();
        if (tapDown_) mouse_ = *pendingTap_;
        pendingTap_.reset();
        backDown_ = pendingBack_;
        pendingBack_ = false;
        typed_ = std::move(pendingText_);
        pendingText_.clear();
        erases_ = pendingErase_;
        pendingErase_ = 0;
        consumed_ = false;
    }

    // Whether the primary button or touch went down this frame (and no UI control took it).
    bool GetMouseButtonDown() const { return tapDown_ && !consumed_; }
    bool tapThisFrame() const { return tapDown_; }
    Vec2 mousePosition() const { return mouse_; }
    bool backKeyDown() const { return backDown_; }
    const std::string& typedText() const { return typed_; }
    int erases() const { return erases_; }
    void ConsumeTap() { consumed_ = true; }

    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    Vec3 ScreenToWorld(Vec2 px) const { return camera_.ScreenToWorld(px); }

  private:
    std::optional<Vec2> pendingTap_;
    bool pendingBack_ = false;
    bool tapDown_ = false, backDown_ = false, consumed_ = false;
    std::string pendingText_, typed_;
    int pendingErase_ = 0, erases_ = 0;
    Vec2 mouse_{};
    Camera camera_;
};

}  // namespace pf
