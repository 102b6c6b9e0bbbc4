// The command line: each NUL-separated piece of the input is one argument. Parsed, or refused with a
// message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzTrace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::InstallTraceLog();
    std::vector<std::string> args{"plankfall"};
    std::string piece;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(piece);
            piece.clear();
        } else {
            piece += static_cast<char>(data[i]);
        }
    }
    args.push_back(piece);
    std::vector<char*> argv;
    for (auto& a : args) {
        if (a == "--help" || a == "-h") return 0;  // prints the usage and exits, by design
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ParseOptions(static_cast<int>(args.size()), argv.data());
    return 0;
}
