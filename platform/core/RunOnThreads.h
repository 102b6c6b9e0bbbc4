// A batch of independent jobs shared out over a few threads: the calling thread and helpers made for the
// batch, each taking the next job until none is left. Used where a frame waits for pictures being painted.
#pragma once
#include <functional>

namespace pf {

// Runs job(0) ... job(count - 1) on up to `threads` threads at once, this one among them (fewer when no
// more threads can be made, and where the executor has no threads: this one alone does them all then). False
// as soon as a job returns false; the jobs not yet started are then skipped.
bool RunOnThreads(int count, int threads, const std::function<bool(int)>& job);
// The threads such a batch is given: the processor's cores, at most four (one without threads).
int BatchThreads();

}  // namespace pf
