// The plankfall executable: the window build, or the headless driver with --headless; in a web page,
// the same two with the browser calling the frames.
#include "app/HeadlessMain.h"
#include "app/Options.h"
#include "app/WindowMain.h"
#ifdef __EMSCRIPTEN__
#include "app/PageMain.h"
#endif

int main(int argc, char** argv) {
    auto options = ParseOptions(argc, argv);
    if (!options) return 2;
#ifdef __EMSCRIPTEN__
    if (options->headless) return RunHeadlessInPage(*options);
    return RunInPage(*options);
#else
    if (options->headless) return RunHeadless(*options);
    return RunWindowed(*options);
#endif
}
