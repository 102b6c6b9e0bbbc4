/*
 * Forks one child per job and gathers each child's text in the parent through a poll loop.
 * RunInWorkers keeps up to the requested number of children going; Spawn starts one, the loop
 * appends what arrives on its pipe, and end of file leads to Reap, which turns the exit status
 * into an outcome. Outcomes are handed over in the order jobs finish, not by index.
 */
#include "tools/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <vector>

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    size_t index = 0;
    std::string out;
};

bool Spawn(size_t index, const std::function<std::string(size_t)>& work, Worker& w) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Text still buffered at the fork would be copied into the child and printed a second time
    // when the child flushes.
    std::cout.flush();
    std::cerr.flush();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string text;
        try {
            text = work(index);
        } catch (const std::exception& e) {
            WriteFully(2, std::string("worker: ") + e.what() + "\n");
            _exit(3);
        }
        // _exit skips static destructors and stream flushing, so the child flushes std::cout
        // itself and never returns into the parent's loop.
        WriteFully(fds[1], text);
        close(fds[1]);
        std::cout.flush();
        _exit(0);
    }
    // The parent must drop its copy of the write end, or the pipe would never report end of file
    // after the child exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    w = {pid, fds[0], index, {}};
    return true;
}

// Called once the pipe is finished; waits for the child to exit. Collected text is passed on only
// for exit status 0, so partial output from a crashed job is dropped.
WorkerOutcome Reap(Worker& w) {
    close(w.fd);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    WorkerOutcome o;
    if (WIFSIGNALED(status)) {
        o.crashed = true;
        o.why = strsignal(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        o.crashed = true;
        o.why = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    } else {
        o.text = std::move(w.out);
    }
    return o;
}

}  // namespace

void WriteFully(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Errors other than an interrupted call end the write silently, leaving the rest
        // unwritten.
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void RunInWorkers(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                  const std::function<void(size_t, const WorkerOutcome&)>& done) {
    std::vector<Worker> running;
    size_t next = 0, finished = 0;
    jobs = jobs < 1 ? 1 : jobs;
    while (finished < count) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            Worker w;
            if (Spawn(next, work, w)) {
                running.push_back(std::move(w));
            } else {
                done(next, {true, "", "could not start a worker process"});
                ++finished;
            }
            ++next;
        }
        // Empty here means the last starts failed and were already reported, so the outer
        // condition ends the loop.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (auto& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Going backwards keeps fds[i] paired with running[i]: erasing entry 2 leaves entries 1
        // and 0 in place.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            ssize_t n = read(running[i].fd, buf, sizeof buf);
            // One read per round; anything beyond 64 KiB waits for the next poll. Only a read of 0
            // or a real error ends the worker.
            if (n > 0) {
                running[i].out.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            Worker w = std::move(running[i]);
            running.erase(running.begin() + static_cast<long>(i));
            WorkerOutcome o = Reap(w);
            ++finished;
            done(w.index, o);
        }
    }
}
