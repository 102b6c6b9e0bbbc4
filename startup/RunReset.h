// Program start, again: every static run-time value of the game back to its first value, as a new process
// would find it. Each value registers its own reset where it is defined (pf::RunStatics), so nothing
// here names them. Used when the headless driver restarts the program in place and by tests. Call it
// only after the previous run's engine is gone.
#pragma once

void ResetRunStatics();
