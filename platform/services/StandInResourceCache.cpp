/*
 * Counts users per named resource without loading anything. Release only lowers the count; the
 * entry goes when UnloadUnused finds it at zero.
 */
#include "platform/services/StandInResourceCache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pf {

void StandInResourceCache::Acquire(const std::string& name, size_t bytes) {
    Entry& e = entries_[name];
    ++e.users;
    // A size of 0 keeps the size already known.
    if (bytes) e.bytes = bytes;
}

void StandInResourceCache::Release(const std::string& name) {
    auto it = entries_.find(name);
    // Unknown names are ignored and the count stops at zero.
    if (it != entries_.end() && it->second.users > 0) --it->second.users;
}

size_t StandInResourceCache::UnloadUnused() {
    size_t dropped = 0, bytes = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.users == 0) {
            ++dropped;
            bytes += it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    trace_->Emit("resources_unloaded", {{"unloaded", dropped}, {"bytes", bytes}, {"kept", entries_.size()}});
    return dropped;
}

void StandInResourceCache::CollectGarbage() {
#if defined(__GLIBC__)
    // Asks glibc to return free heap memory to the system.
    malloc_trim(0);
#endif
    trace_->Emit("garbage_collected");
}

}  // namespace pf
