#include "state/SaveDataProgress.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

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

// Reads the record of `text`. Members that cannot be read take their defaults; `skipped` lists them.
bool Read(const std::string& text, GameConstants& record, std::string& error,
          std::vector<std::string>* problems = nullptr, std::vector<std::string>* skipped = nullptr) {
    std::vector<std::string> p, names;
    if (!GameConstantsFromText(text, record, error, &p, &names)) return false;
    if (problems) *problems = std::move(p);
    if (skipped) *skipped = std::move(names);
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

// A copy of the record to fall back on: the text the last good load read, then the backup file's record
// and its last good text. All are read before anything is written, since the first write replaces the
// backup file.
struct Copy {
    const char* what;
    std::string text;
};

std::vector<Copy> GoodCopies(const pf::IPreferences& store) {
    std::vector<Copy> copies;
    if (store.HasKey(SaveDataProgress::kLastGoodKey))
        copies.push_back({"the last good copy", store.GetString(SaveDataProgress::kLastGoodKey)});
    if (auto t = store.EarlierValue(SaveDataProgress::kKey)) copies.push_back({"the backup's record", *t});
    if (auto t = store.EarlierValue(SaveDataProgress::kLastGoodKey))
        copies.push_back({"the backup's last good copy", *t});
    return copies;
}

// The first copy that reads as a record (with `level`, one whose level number reads), with what it is.
// `whole` tells whether every member of it read.
const Copy* FirstGood(const std::vector<Copy>& copies, GameConstants& record, bool level = false,
                      bool* whole = nullptr) {
    for (const Copy& c : copies) {
        GameConstants r;
        std::string error;
        std::vector<std::string> problems, skipped;
        const bool read = Read(c.text, r, error, &problems, &skipped);
        if (read &&
            !(level && std::find(skipped.begin(), skipped.end(), "currentLevelNo") != skipped.end())) {
            for (const std::string& p : problems)
                pf::Log::Error(std::string("SaveDataProgress: in ") + c.what + ", the " + p +
                               "; it takes its default");
            record = std::move(r);
            if (whole) *whole = problems.empty();
            return &c;
        }
        pf::Log::Error(std::string("SaveDataProgress: ") + c.what + " cannot be read either" +
                       (read ? "" : " (" + error + ")"));
    }
    return nullptr;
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
        LoadStored(*store);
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
    // The stored text; a value that is not text at all counts as text that cannot be read.
    std::optional<std::string> text;
    bool readable = false;
    if (store.HasKey(kKey)) {
        text = store.GetString(kKey);
        readable = true;
    } else if ((text = store.Refused(kKey))) {
        pf::Log::Error("SaveDataProgress: the saved record is not text");
    }

    GameConstants record;
    std::string error;
    std::vector<std::string> problems, skipped;
    if (readable && Read(*text, record, error, &problems, &skipped)) {
        for (const std::string& p : problems)
            pf::Log::Error("SaveDataProgress: the saved " + p + "; it takes its default");
        if (skipped.empty()) {
            if (store.GetString(kLastGoodKey) != *text) store.SetString(kLastGoodKey, *text);
        } else {
            // The level is the player's progress: from a good copy rather than back to level 1.
            if (std::find(skipped.begin(), skipped.end(), "currentLevelNo") != skipped.end()) {
                GameConstants good;
                const std::vector<Copy> copies = GoodCopies(store);
                if (const Copy* c = FirstGood(copies, good, true)) {
                    record.currentLevelNo = good.currentLevelNo;
                    pf::Log::Error("SaveDataProgress: the level (" + std::to_string(good.currentLevelNo) +
                                   ") is taken from " + c->what);
                }
            }
            KeepAside(store, *text);  // the members it could read are played on; the text is kept whole
        }
        GameConstants::Instance(std::make_unique<GameConstants>(std::move(record)));
        return;
    }

    const std::vector<Copy> copies = GoodCopies(store);
    if (!text && copies.empty()) {
        SaveData();  // first run: the default record, stored at once
        return;
    }
    if (readable)
        pf::Log::Error("SaveDataProgress: the saved record cannot be read (" + error + ")");
    else if (!text)
        pf::Log::Error("SaveDataProgress: the saved record is missing");
    if (text) KeepAside(store, *text);

    bool whole = false;
    if (const Copy* c = FirstGood(copies, record, false, &whole)) {
        pf::Log::Error(std::string("SaveDataProgress: continuing from ") + c->what);
        // Kept in the store's current file too: the backup file is replaced by the next writes.
        if (whole && store.GetString(kLastGoodKey) != c->text) store.SetString(kLastGoodKey, c->text);
        GameConstants::Instance(std::make_unique<GameConstants>(std::move(record)));
        return;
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
