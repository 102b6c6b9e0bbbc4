#include "platform/core/Background.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace pf {

void LowerThisThreadsPriority() {
#if defined(__linux__)
    // On Linux (and Android) a thread has its own nice value; 10 lets any normal thread go first. A
    // failure leaves the thread as it was, which is only slower to yield.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace pf
