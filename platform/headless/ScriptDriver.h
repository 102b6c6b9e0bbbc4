// Runs a script of commands against a running engine, one command per line ("#" starts a comment).
// Generic commands are built in; the program adds its own (load a level, dump the state...). An unknown
// command or a bad argument stops the script with a message on standard error naming the line; the run
// then ends with exit status 2 and nothing after it runs.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

class Engine;

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptDriver {
  public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args&)>;

    explicit ScriptDriver(Engine& engine);

    // `usage` is shown in errors, e.g. "tap X Y".
    void Register(const std::string& name, const std::string& usage, Handler handler);
    // Runs every line; returns 0 when all ran, 2 on the first bad line (message on standard error).
    int Run(std::istream& in, const std::string& sourceName);
    // Runs one line (throws ScriptError on a bad command).
    void RunLine(const std::string& line);
    // The words of a line as RunLine sees them: the comment cut off, split at any white space.
    static std::vector<std::string> Words(const std::string& line);

    // Advances whole frames of exactly 1/60 s; stops early when the run ends (the game asked to quit).
    void Frames(int count);
    void WaitSeconds(double seconds);
    bool stopRequested() const { return stop_; }
    void RequestStop() { stop_ = true; }

    // Argument helpers for handlers: throw ScriptError with the usage on bad input.
    static double Number(const Args& a, size_t i, const std::string& usage);
    static int Integer(const Args& a, size_t i, const std::string& usage);
    static bool OnOff(const Args& a, size_t i, const std::string& usage);
    static void Count(const Args& a, size_t n, const std::string& usage);

    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr size_t kMaxLine = 4096;

  private:
    void Quit();
    struct Command {
        std::string usage;
        Handler handler;
    };
    Engine& engine_;
    std::map<std::string, Command> commands_;
    bool stop_ = false;
};

}  // namespace pf
