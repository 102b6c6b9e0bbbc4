/*
 * Keeps three things in step for each setting: the flag in GameConstants, the look of its row and
 * the service it drives. Enabling the component pushes the stored flags out to all of them, while
 * a toggle flips one flag first and then redraws and reports from the new value.
 */
#include "screens/Settings.h"

#include <string_view>

#include "platform/scene/Engine.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

void Settings::OnEnable() {
    InitializeSettings();
}

// The image and the icon are each optional, so a row without an image still gets its icon
// switched.
void Settings::ShowLook(pf::Image* image, pf::Image* icon, bool on) {
    if (icon) {
        constexpr std::string_view kOff = "_off";
        std::string base = icon->sprite;
        // The suffix is stripped before it is added, so repeated calls never stack it: "x_off"
        // turned off again becomes "x" and then "x_off", and turned on it becomes "x".
        if (base.ends_with(kOff)) base.resize(base.size() - kOff.size());
        icon->sprite = on ? base : base + std::string(kOff);
    }
    if (!image) return;
    pf::GameObject& o = image->gameObject();
    if (auto* c = o.GetChild(0)) c->SetActive(on);
    if (auto* c = o.GetChild(1)) c->SetActive(!on);
}

void Settings::ApplyHaptics(pf::Engine& engine) {
    if (auto* h = engine.services().haptics) h->SetEnabled(GameConstants::Instance().Haptics);
}

// Runs on every enable and emits no "setting" event, since nothing has been changed by the player.
void Settings::InitializeSettings() {
    auto& gc = GameConstants::Instance();
    ShowLook(hapticImage, hapticIcon, gc.Haptics);
    ShowLook(soundImage, soundIcon, gc.Sound);
    ShowLook(musicImage, musicIcon, gc.Music);
    if (gc.Music)
        SoundsManager::Instance().StartBgMusic();
    else
        SoundsManager::Instance().StopBgMusic();
    ApplyHaptics(engine());
}

void Settings::ToggleHaptic() {
    auto& gc = GameConstants::Instance();
    gc.Haptics = !gc.Haptics;
    ShowLook(hapticImage, hapticIcon, gc.Haptics);
    ApplyHaptics(engine());
    engine().services().trace->Emit("setting", {{"name", "Haptics"}, {"on", gc.Haptics}});
}

// Only the flag changes here; unlike the other two toggles, no service is called.
void Settings::ToggleSound() {
    auto& gc = GameConstants::Instance();
    gc.Sound = !gc.Sound;
    ShowLook(soundImage, soundIcon, gc.Sound);
    engine().services().trace->Emit("setting", {{"name", "Sound"}, {"on", gc.Sound}});
}

void Settings::ToggleMusic() {
    auto& gc = GameConstants::Instance();
    if (gc.Music) {
        gc.Music = false;
        SoundsManager::Instance().StopBgMusic();
    } else {
        gc.Music = true;
        SoundsManager::Instance().StartBgMusic();
    }
    ShowLook(musicImage, musicIcon, gc.Music);
    engine().services().trace->Emit("setting", {{"name", "Music"}, {"on", gc.Music}});
}

void Settings::OpenPolicy() {
    engine().services().device->OpenURL(policyUrl);
}
