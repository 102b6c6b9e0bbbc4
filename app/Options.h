// Command-line options of the plankfall executable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string script = "-";  // headless: script file, "-" for standard input
    std::optional<std::string> dataDir;
    std::string assetsDir;  // "" for the folder found beside the program (FindAssetsDir)
    uint64_t seed = 1;
    std::string startScreen;  // "" for the boot screen
    // The stand-in device: total memory in megabytes and network reachability (unset: the machine's).
    std::optional<int> memoryMB;
    std::optional<bool> network;
    std::optional<std::string> standInsFile;  // JSON settings of the service stand-ins
    // Window only, for the start-up and memory benchmarks (docs/performance.md): stop after this many
    // frames (0: run until quit), press the menu's play control once it is up, and print the monotonic
    // time of the first presented frame.
    int windowFrames = 0;
    bool playFromMenu = false;
    bool stampFirstFrame = false;
    std::optional<std::string> traceFile;  // window build: the trace's JSON lines go to this file
};

// Parses argv; returns nullopt (after a message on standard error) for bad options.
std::optional<Options> ParseOptions(int argc, char** argv);
