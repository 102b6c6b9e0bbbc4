// Loaded textures and sounds as one cache: the renderer and audio backends keep what they load here with
// a count of the users holding each resource. On a low-memory warning the game asks it to unload what
// nobody holds and to hand freed heap memory back to the system. Main thread only.
#pragma once
#include <cstddef>
#include <string>

namespace pf {

class IResourceCache {
  public:
    virtual ~IResourceCache() = default;
    // Drops every loaded resource that nothing references; returns how many were dropped.
    virtual size_t UnloadUnused() = 0;
    // Returns memory freed by the program to the system (the nearest thing to a full collection here).
    virtual void CollectGarbage() = 0;
};

}  // namespace pf
