/*
 * Keeps the stored haptics, sound and music switches in step with their on and off looks and with
 * what they drive. Enabling the component pushes all the stored values out through
 * InitializeSettings; after that each toggle flips one value, refreshes its own look and reports
 * the new state to the trace.
 */
#include "screens/Settings.h"

#include "platform/scene/Engine.h"
#include "startup/SoundsManager.h"
#include "state/GameConstants.h"

void Settings::OnEnable() {
    InitializeSettings();
}

void Settings::ShowLook(pf::Image* image, bool on) {
    if (!image) return;
    pf::GameObject& o = image->gameObject();
    if (auto* c = o.GetChild(0)) c->SetActive(on);
    if (auto* c = o.GetChild(1)) c->SetActive(!on);
}

// Without a haptics service this does nothing. Being static, it can run before any settings panel
// exists.
void Settings::ApplyHaptics(pf::Engine& engine) {
    if (auto* h = engine.services().haptics) h->SetEnabled(GameConstants::Instance().Haptics);
}

void Settings::InitializeSettings() {
    auto& gc = GameConstants::Instance();
    ShowLook(hapticImage, gc.Haptics);
    ShowLook(soundImage, gc.Sound);
    ShowLook(musicImage, gc.Music);
    if (gc.Music)
        SoundsManager::Instance().StartBgMusic();
    else
        SoundsManager::Instance().StopBgMusic();
    ApplyHaptics(engine());
}

void Settings::ToggleHaptic() {
    auto& gc = GameConstants::Instance();
    gc.Haptics = !gc.Haptics;
    ShowLook(hapticImage, gc.Haptics);
    ApplyHaptics(engine());
    engine().services().trace->Emit("setting", {{"name", "Haptics"}, {"on", gc.Haptics}});
}

// Only the stored flag and the look change here; unlike ToggleMusic, nothing is started or
// stopped.
void Settings::ToggleSound() {
    auto& gc = GameConstants::Instance();
    gc.Sound = !gc.Sound;
    ShowLook(soundImage, gc.Sound);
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
    ShowLook(musicImage, gc.Music);
    engine().services().trace->Emit("setting", {{"name", "Music"}, {"on", gc.Music}});
}

void Settings::OpenPolicy() {
    engine().services().device->OpenURL(policyUrl);
}
