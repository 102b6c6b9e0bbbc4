// Runs jobs in worker processes, `jobs` at a time: each job's text result comes back through a pipe.
// The game keeps its single instances and run-time flags in statics, so an engine needs a process to
// itself; a job that crashes its worker is reported, not fatal.
#pragma once
#include <functional>
#include <string>

struct WorkerOutcome {
    bool crashed = false;
    std::string text;  // what the job returned (empty when it crashed)
    std::string why;   // the signal, when it crashed
};

// Runs work(i) for i in [0, count) and calls done(i, outcome) in the parent as each finishes.
void RunInWorkers(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                  const std::function<void(size_t, const WorkerOutcome&)>& done);

// Writes all of `text` to a file descriptor (standard error from a worker: whole lines stay whole).
void WriteFully(int fd, const std::string& text);
