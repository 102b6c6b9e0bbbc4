/*
 * Delegates to the registry, so newly registered values need no change here.
 */
#include "startup/RunReset.h"

#include "platform/core/RunStatics.h"

void ResetRunStatics() {
    pf::RunStatics::ResetAll();
}
