/*
 * Estimates a failure share by simulation. StuckRate calls PlayOnce repeatedly; each call builds a
 * fresh BoardSim, lets it settle, then alternates one random move with another settling. A single
 * generator runs through the plays, so each play's choices depend on the draws before it.
 */
#include "tools/Playout.h"

#include <vector>

#include "platform/core/Random.h"

namespace {

constexpr int kStartFrames = 30, kSettleFrames = 480, kFinishFrames = 600;

// A screw in no hole (negative index) is not wrong, and the test keeps that index away from
// `holes`.
bool Wrong(const LevelLayout& l, const BoardSim& sim, int screw) {
    int h = sim.ScrewHole(screw);
    return h >= 0 && l.screws[screw].color != l.holes[h].color;
}

bool PlayOnce(const LevelLayout& l, PartKind kind, int maxMoves, pf::Random& rng) {
    BoardSim sim(l, kind);
    sim.Frames(kStartFrames);
    sim.Settle(kSettleFrames);
    for (int move = 0; move < maxMoves; ++move) {
        if (sim.Finished()) return true;
        std::vector<int> screws;
        for (int s = 0; s < sim.screwCount(); ++s) {
            int h = sim.ScrewHole(s);
            bool wanted = kind == PartKind::Daily ? Wrong(l, sim, s) : h >= 0 && !sim.Pins(h).empty();
            if (wanted) screws.push_back(s);
        }
        // Having no screw to move is not yet a loss: the part still gets the final wait.
        if (screws.empty()) break;
        int screw = screws[rng.Range(0, static_cast<int>(screws.size()))];
        std::vector<int> open;
        for (int h = 0; h < sim.holeCount(); ++h)
            if (sim.HoleScrew(h) < 0 && !sim.Locked(h) && sim.HoleOpen(h)) open.push_back(h);
        if (open.empty()) return false;
        if (kind == PartKind::Daily) {
            std::vector<int> own;
            for (int h : open)
                if (l.holes[h].color == l.screws[screw].color) own.push_back(h);
            if (!own.empty()) open = own;
        }
        sim.Move(screw, open[rng.Range(0, static_cast<int>(open.size()))]);
        sim.Settle(kSettleFrames);
    }
    // Also reached when the moves run out, so a late finish still counts.
    for (int f = 0; f < kFinishFrames && !sim.Finished(); ++f) sim.Frames(1);
    return sim.Finished();
}

}  // namespace

double StuckRate(const LevelLayout& layout, PartKind kind, int plays, int maxMoves, uint64_t seed) {
    pf::Random rng(seed);
    int failed = 0;
    for (int i = 0; i < plays; ++i) failed += !PlayOnce(layout, kind, maxMoves, rng);
    // 3 failures in 12 plays give 0.25.
    return plays > 0 ? static_cast<double>(failed) / plays : 0;
}
