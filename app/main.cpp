// The plankfall executable: the window build, or the headless driver with --headless.
#include "app/HeadlessMain.h"
#include "app/Options.h"
#include "app/WindowMain.h"

int main(int argc, char** argv) {
    auto options = ParseOptions(argc, argv);
    if (!options) return 2;
    if (options->headless) return RunHeadless(*options);
    return RunWindowed(*options);
}
