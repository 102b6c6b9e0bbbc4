// The plankfall executable: the window build, or the headless driver with --headless.
#include "app/HeadlessMain.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    auto options = ParseOptions(argc, argv);
    if (!options) return 2;
    if (options->headless) return RunHeadless(*options);
    return RunHeadless(*options);  // the window build lands with the SDL backends
}
