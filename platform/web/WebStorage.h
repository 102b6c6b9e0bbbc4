// The data folder on IndexedDB. The page mounts it (IDBFS) and reads it in before the program starts;
// the preference store writes its files there as on any disk, and a write is stored only once the
// browser has copied the folder to IndexedDB (FS.syncfs). WebStorage asks for that copy after every
// write of the store and at every save moment of the lifecycle, one copy at a time (a request made
// while one runs starts another after it), and reports each outcome: "storage_sync" in the trace and a
// log line; a refusal (quota, private browsing) is an error with the browser's reason, and what was
// stored before stays the stored copy. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "platform/storage/Preferences.h"

namespace pf {
class Engine;
class Trace;
}  // namespace pf

namespace pf::web {

class WebStorage {
  public:
    explicit WebStorage(Trace*& trace) : trace_(trace) {}
    // Wraps the engine's stores so that each write asks for a copy, and asks for one at focus loss,
    // pause, the last moment before the background, unloading and quitting.
    void Install(Engine& engine);
    // Asks the browser to store the folder now.
    void Request(const std::string& reason);
    // The browser's answer (from web/library.js): ok, or the reason it refused.
    void Finished(bool ok, const std::string& reason);
    // The engine is going: answers still to come (the copy asked for at quit) are logged, not traced.
    // The object must outlive them, so the page keeps it to the end.
    void Detach() { detached_ = true; }

    bool storing() const { return inFlight_; }
    int stored() const { return stored_; }  // copies the browser confirmed
    int refused() const { return refused_; }

  private:
    Trace*& trace_;
    bool inFlight_ = false, again_ = false, detached_ = false;
    std::string againReason_;
    int stored_ = 0, refused_ = 0;
};

// The store that asks `storage` for a copy after each change it made.
class SyncedPreferences : public IPreferences {
  public:
    SyncedPreferences(std::unique_ptr<IPreferences> inner, WebStorage& storage, std::string name)
        : inner_(std::move(inner)), storage_(storage), name_(std::move(name)) {}
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    std::string GetString(const std::string& key) const override { return inner_->GetString(key); }
    // True when the folder holds the value; the browser has stored it once storage reports so.
    bool SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

  private:
    std::unique_ptr<IPreferences> inner_;
    WebStorage& storage_;
    std::string name_;
};

}  // namespace pf::web
