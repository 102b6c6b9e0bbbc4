#include "state/SaveDataProgress.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"

namespace {

pf::IPreferences* boundPrefs = nullptr;
pf::Lifecycle* boundLifecycle = nullptr;
// Bumped by ResetRun, so handlers subscribed in an earlier run go quiet instead of saving into this one.
int runNumber = 0;

// Looked up on every use rather than kept: the engine's services may be replaced before the game starts.
pf::IPreferences* Store() {
    if (boundPrefs) return boundPrefs;
    auto* engine = pf::Engine::Current();
    return engine ? engine->services().prefs : nullptr;
}

pf::Lifecycle* Notifications() {
    if (boundLifecycle) return boundLifecycle;
    auto* engine = pf::Engine::Current();
    return engine ? &engine->services().lifecycle : nullptr;
}

bool Install(const std::string& text, std::string& error) {
    GameConstants record;
    if (!GameConstantsFromText(text, record, error)) return false;
    GameConstants::Instance(std::make_unique<GameConstants>(std::move(record)));
    return true;
}

}  // namespace

bool SaveDataProgress::SaveData() {
    pf::IPreferences* store = Store();
    if (!store) {
        pf::Log::Error("SaveDataProgress: no preference store; the record was not saved");
        return false;
    }
    if (store->SetString(kKey, GameConstantsToText(GameConstants::Instance()))) return true;
    pf::Log::Error("SaveDataProgress: the record could not be saved");
    return false;
}

void SaveDataProgress::LoadData() {
    if (!isFirstTime) return;
    if (pf::IPreferences* store = Store()) {
        if (store->HasKey(kKey))
            LoadStored(*store);
        else
            SaveData();
    } else {
        pf::Log::Error(
            "SaveDataProgress: no preference store; playing from the defaults, nothing will be saved");
        GameConstants::Instance();
    }
    if (pf::Lifecycle* life = Notifications()) {
        const int run = runNumber;
        auto save = [run] {
            if (run == runNumber) SaveData();
        };
        life->unloading.Subscribe(save);
        life->quitting.Subscribe(save);
        // On phones a process sent to the background may be killed with no later notification.
        life->willEnterBackground.Subscribe(save);
        life->focusChanged.Subscribe([run](bool focus) {
            if (run == runNumber) Application_focusChanged(focus);
        });
    } else {
        pf::Log::Error("SaveDataProgress: no lifecycle notifications; the record will not be saved");
    }
    isFirstTime = false;
}

void SaveDataProgress::LoadStored(pf::IPreferences& store) {
    const std::string text = store.GetString(kKey);
    std::string error;
    if (Install(text, error)) {
        if (store.GetString(kLastGoodKey) != text) store.SetString(kLastGoodKey, text);
        return;
    }
    pf::Log::Error("SaveDataProgress: the saved record cannot be read (" + error + ")");
    if (store.SetString(kCorruptKey, text))
        pf::Log::Error(std::string("SaveDataProgress: the unreadable text is kept under \"") + kCorruptKey +
                       "\"");
    else
        pf::Log::Error(
            "SaveDataProgress: the unreadable text could not be kept aside; the next save replaces it");

    if (store.HasKey(kLastGoodKey)) {
        if (Install(store.GetString(kLastGoodKey), error)) {
            pf::Log::Error("SaveDataProgress: continuing from the last good copy of the record");
            return;
        }
        pf::Log::Error("SaveDataProgress: the last good copy cannot be read either (" + error + ")");
    }
    GameConstants::Instance(std::make_unique<GameConstants>());
    pf::Log::Error("SaveDataProgress: continuing from a new record with the defaults");
}

void SaveDataProgress::Application_focusChanged(bool) {
    if (!isFirstTime) SaveData();
}

void SaveDataProgress::Bind(pf::IPreferences& prefs, pf::Lifecycle& lifecycle) {
    boundPrefs = &prefs;
    boundLifecycle = &lifecycle;
}

void SaveDataProgress::ResetRun() {
    isFirstTime = true;
    boundPrefs = nullptr;
    boundLifecycle = nullptr;
    ++runNumber;
}
