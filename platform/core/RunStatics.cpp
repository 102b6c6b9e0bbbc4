#include "platform/core/RunStatics.h"

#include <vector>

namespace pf::RunStatics {
namespace {
// Made on first use: registrations come from the static initialisers of other files.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

bool Register(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void ResetAll() {
    for (auto reset : Resets()) reset();
}

}  // namespace pf::RunStatics
