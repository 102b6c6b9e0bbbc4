#include "state/SaveDataProgress.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/RunStatics.h"
#include "platform/lifecycle/Lifecycle.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"
#include "state/GameConstantsJson.h"

namespace {
const bool kRunReset = pf::RunStatics::Register(SaveDataProgress::ResetRun);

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

// Makes the record of `text` the current one. Members that cannot be read take their defaults, each with
// a log line; `skipped` tells whether there were any.
bool Install(const std::string& text, std::string& error, bool& skipped) {
    GameConstants record;
    std::vector<std::string> problems;
    if (!GameConstantsFromText(text, record, error, &problems)) return false;
    for (const std::string& p : problems)
        pf::Log::Error("SaveDataProgress: the saved " + p + "; it takes its default");
    skipped = !problems.empty();
    GameConstants::Instance(std::make_unique<GameConstants>(std::move(record)));
    return true;
}

void KeepAside(pf::IPreferences& store, const std::string& text) {
    if (store.SetString(SaveDataProgress::kCorruptKey, text)) {
        std::string line = "SaveDataProgress: the unreadable text is kept under \"";
        line.append(SaveDataProgress::kCorruptKey).push_back('"');
        pf::Log::Error(line);
    } else {
        pf::Log::Error(
            "SaveDataProgress: the unreadable text could not be kept aside; the next save replaces it");
    }
}

}  // namespace

bool SaveDataProgress::SaveData() {
    pf::IPreferences* store = Store();
    if (!store) {
        pf::Log::Error("SaveDataProgress: no preference store; the record was not saved");
        return false;
    }
    const std::string text = GameConstantsToText(GameConstants::Instance());
    if (text.size() > kMaxGameConstantsBytes) {
        // The next start would refuse it and lose the whole run: the last save stays as it is.
        pf::Log::Error("SaveDataProgress: the record is " + std::to_string(text.size()) +
                       " bytes, over the " + std::to_string(kMaxGameConstantsBytes) +
                       " that loading accepts; it was not saved");
        return false;
    }
    if (store->SetString(kKey, text)) return true;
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
    bool skipped = false;
    if (Install(text, error, skipped)) {
        if (skipped)
            KeepAside(store, text);  // the members it could read are played on; the text is kept whole
        else if (store.GetString(kLastGoodKey) != text)
            store.SetString(kLastGoodKey, text);
        return;
    }
    pf::Log::Error("SaveDataProgress: the saved record cannot be read (" + error + ")");
    KeepAside(store, text);

    if (store.HasKey(kLastGoodKey)) {
        if (Install(store.GetString(kLastGoodKey), error, skipped)) {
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
