// Runs the plankfall program headless on a script, for the tests that watch the game as a whole program:
// the exit status, standard error, and the trace lines it printed (parsed; non-JSON lines kept in `out`).
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace pftest {

struct ProgramRun {
    int status = -1;
    std::string out, err;
    std::vector<nlohmann::json> lines;

    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (auto& l : lines)
            if (l.value("ev", "") == ev) found.push_back(l);
        return found;
    }
};

// Stand-in settings (JSON text) for a run that plays on the tuning of a saved record: the remote
// configuration's fetch fails, as offline, so the configuration the stand-in serves by default does not
// replace the saved values two seconds in. Settings that name the remote configuration stay as they are.
inline std::string KeepingSavedTuning(const std::string& standIns) {
    nlohmann::json settings = nlohmann::json::parse(standIns);
    if (settings.is_object() && !settings.contains("remoteConfig"))
        settings["remoteConfig"] = {{"fetch", "failure"}};
    return settings.dump();
}

// The program the tests run: PLANKFALL_TEST_PROGRAM when set (the one without threads, for the tests
// that run without threads), else the build's.
inline std::string ProgramPath() {
    const char* other = std::getenv("PLANKFALL_TEST_PROGRAM");
    return other && *other ? other : PLANKFALL_BINARY;
}

// `dir` holds the script and standard error (it is made if missing); `args` are further options such as
// "--data-dir D --assets A". With `timeoutSeconds`, a program still running then is killed (status 124,
// or 137 when it ignored the first signal), so a test of a hang reports it instead of hanging itself.
// `env`, when given, is the environment of the run as `env` takes it ("-u XDG_DATA_HOME HOME=/tmp/x").
inline ProgramRun RunPlankfall(const std::string& script, const std::filesystem::path& dir,
                               const std::string& args, int timeoutSeconds = 0, const std::string& env = "") {
    std::filesystem::create_directories(dir);
    const auto scriptPath = dir / "script.txt", errPath = dir / "err.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = (env.empty() ? "" : "env " + env + " ") +
                      (timeoutSeconds > 0 ? "timeout -k 5 " + std::to_string(timeoutSeconds) + " " : "") +
                      ProgramPath() + " --headless " + scriptPath.string() + " " + args + " 2>" +
                      errPath.string();
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) r.lines.push_back(j);
    }
    std::stringstream err;
    err << std::ifstream(errPath).rdbuf();
    r.err = err.str();
    return r;
}

inline ProgramRun RunPlankfall(const std::string& script, const std::filesystem::path& dir,
                               const std::string& args, const std::string& env) {
    return RunPlankfall(script, dir, args, 0, env);
}

}  // namespace pftest
