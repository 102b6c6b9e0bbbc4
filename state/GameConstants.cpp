/*
 * Holds the single state record, created on first access, and registers its reset together with
 * that of the run flags.
 */
#include "state/GameConstants.h"

#include "platform/core/RunStatics.h"

namespace {
const bool kReset = pf::RunStatics::Register([] {
    GameConstants::ResetRunFlags();
    GameConstants::ResetInstance();
});

std::unique_ptr<GameConstants>& Current() {
    static std::unique_ptr<GameConstants> record;
    return record;
}
}  // namespace

GameConstants& GameConstants::Instance() {
    auto& r = Current();
    if (!r) r = std::make_unique<GameConstants>();
    return *r;
}

void GameConstants::Instance(std::unique_ptr<GameConstants> record) {
    // Null installs a default record. Replacing the record invalidates references obtained from
    // Instance() earlier.
    Current() = record ? std::move(record) : std::make_unique<GameConstants>();
}

void GameConstants::ResetInstance() {
    Current().reset();
}

void GameConstants::ResetRunFlags() {
    // Assigned in place, so the public reference members stay bound to run_.
    run_ = RunFlags{};
}
