/*
 * Turns preference writes and lifecycle events into requests for a browser copy of the data
 * folder. Install puts a SyncedPreferences round the engine's own stores and subscribes to the
 * save moments; both paths end in Request, which starts a copy or notes that one more is due. The
 * script answers through pf_web_storage_finished, and Finished counts the outcome and starts the
 * noted copy.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/scene/Engine.h"

extern "C" {
// In web/library.js: starts FS.syncfs(false) and calls pf_web_storage_finished when it is done.
void pf_web_store(void* storage);
}

namespace pf::web {

// The subscriptions and the wrapped stores keep a reference to this object, so it must outlive the
// engine's use of them.
void WebStorage::Install(Engine& engine) {
    Services& services = engine.services();
    if (services.ownPrefs) {
        services.ownPrefs = std::make_unique<SyncedPreferences>(std::move(services.ownPrefs), *this, "prefs");
        // The plain pointer still names the inner store; left so, writes through it would never
        // ask for a copy.
        services.prefs = services.ownPrefs.get();
    }
    if (services.ownDefaultPrefs) {
        services.ownDefaultPrefs =
            std::make_unique<SyncedPreferences>(std::move(services.ownDefaultPrefs), *this, "default_prefs");
        services.defaultPrefs = services.ownDefaultPrefs.get();
    }
    // The save moments: the game writes then, and each write asks for a copy as well, so a write made
    // while a copy runs is stored by the one after it, whichever subscriber runs first.
    Lifecycle& life = services.lifecycle;
    life.focusChanged.Subscribe([this](bool gained) {
        if (!gained) Request("focus lost");
    });
    life.pause.Subscribe([this](bool paused) {
        if (paused) Request("pause");
    });
    life.willEnterBackground.Subscribe([this] { Request("background"); });
    life.unloading.Subscribe([this] { Request("unloading"); });
    life.quitting.Subscribe([this] { Request("quitting"); });
}

void WebStorage::Request(const std::string& reason) {
    if (inFlight_) {
        // Requests made during a copy merge: three writes while one runs lead to a single further
        // copy, under the last reason.
        again_ = true;
        againReason_ = reason;
        return;
    }
    inFlight_ = true;
    pf_web_store(this);
    (void)reason;
}

void WebStorage::Finished(bool ok, const std::string& reason) {
    // Cleared before the Request below, which would otherwise only note itself again and start
    // nothing.
    inFlight_ = false;
    if (ok) {
        ++stored_;
        if (!detached_) trace_->Emit("storage_sync", {{"ok", true}});
        Log::Info("Saved: the browser has stored the data folder");
    } else {
        ++refused_;
        if (!detached_) trace_->Emit("storage_sync", {{"ok", false}, {"reason", reason}});
        Log::Error("The browser did not store the saved data (" + reason +
                   "); what it stored before stays, and the next save tries again");
    }
    if (again_) {
        again_ = false;
        Request(againReason_);
    }
}

bool SyncedPreferences::SetString(const std::string& key, const std::string& value) {
    const bool written = inner_->SetString(key, value);
    if (written) storage_.Request(name_ + " written");
    return written;
}

void SyncedPreferences::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    // The inner delete reports no outcome, so a copy is asked for even when the key was absent.
    storage_.Request(name_ + " written");
}

}  // namespace pf::web

// storage is the pointer given to pf_web_store, so that object must still exist when the answer
// comes.
extern "C" EMSCRIPTEN_KEEPALIVE void pf_web_storage_finished(void* storage, int ok, const char* reason) {
    static_cast<pf::web::WebStorage*>(storage)->Finished(ok != 0, reason ? reason : "");
}
