// Resource cache stand-in: keeps named resources with their user counts and their sizes, unloads the
// unused ones on request and reports every unload and collection to the trace. The backends that really
// load textures and sounds implement IResourceCache themselves.
#pragma once
#include <map>

#include "platform/core/Trace.h"
#include "platform/services/ResourceCache.h"

namespace pf {

class StandInResourceCache : public IResourceCache {
  public:
    explicit StandInResourceCache(Trace*& trace) : trace_(trace) {}

    // Loads `name` if needed and counts one more user of it.
    void Acquire(const std::string& name, size_t bytes = 0);
    // One user fewer; the resource stays loaded until UnloadUnused.
    void Release(const std::string& name);
    bool loaded(const std::string& name) const { return entries_.count(name) != 0; }
    size_t loadedCount() const { return entries_.size(); }

    size_t UnloadUnused() override;
    void CollectGarbage() override;

  private:
    struct Entry {
        int users = 0;
        size_t bytes = 0;
    };
    Trace*& trace_;
    std::map<std::string, Entry> entries_;
};

}  // namespace pf
