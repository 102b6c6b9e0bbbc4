// Program start, again: each static run-time value of the program is registered, by the file that owns
// it, with the code that puts it back to its first value, so that a restart in place (and every test)
// resets them all without a list to keep. In the owner's source file:
//     const bool kReset = pf::RunStatics::Register([] { Instance = nullptr; });
// Registration runs during static initialisation; ResetAll runs every reset, in registration order, and
// must be called only after the previous run's engine is gone. Main thread only.
#pragma once

namespace pf::RunStatics {

// Adds `reset` to the resets; returns true so that it can initialise a static.
bool Register(void (*reset)());
void ResetAll();

}  // namespace pf::RunStatics
