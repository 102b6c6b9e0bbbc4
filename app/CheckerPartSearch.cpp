/*
 * Adapts the level checker's StepSearch to the PartSearch interface. The installer stores a
 * factory in PartSearch::Maker(); each search it makes is driven by repeated Step calls until one
 * returns true, and answer() then holds the verdict. Before that, only the elapsed seconds are
 * filled in.
 */
#include "app/CheckerPartSearch.h"

#include <chrono>

#include "levels/PartSearch.h"
#include "tools/LevelSearch.h"

namespace {

// A search that stops short of this many boards proves nothing; the notice then stays away.
constexpr int kMaxBoards = 4000;

class CheckerPartSearch : public PartSearch {
  public:
    CheckerPartSearch(const LevelLayout& board, PartKind kind)
        : board_(board), search_(board, kind, Options()) {}

    bool Step(int boards) override {
        // Once answered, further calls leave the answer as it is.
        if (answered_) return true;
        auto start = std::chrono::steady_clock::now();
        bool over = search_.Step(boards);
        // Sums only the time spent inside the search, not the pauses between steps.
        answer_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!over) return false;
        answered_ = true;
        const SearchResult& r = search_.result();
        answer_.boards = r.states;
        if (r.solved) {
            answer_.wayOut = true;
            answer_.moves = static_cast<int>(r.moves.size());
            // A solved result without moves has no first step to name, so the three names stay as
            // they were.
            if (!r.moves.empty()) {
                const MoveStep& m = r.moves.front();
                answer_.screw = "Screw_" + board_.screws[m.screw].id;
                answer_.from = "Hole_" + board_.holes[m.from].id;
                answer_.to = "Hole_" + board_.holes[m.to].id;
            }
        } else if (r.exhausted) {
            answer_.deadEnd = true;
        } else {
            answer_.reason = r.reason;
        }
        return true;
    }

    const PartAnswer& answer() const override { return answer_; }

  private:
    static SearchOptions Options() {
        SearchOptions o;
        o.host = SimHost::Aside;
        o.maxStates = kMaxBoards;
        // The board given is already at rest: only the frames its empty holes take to sense the planks.
        o.startFrames = 2;
        return o;
    }

    // Held by value: the result gives indices, which are turned into ids here when the search
    // ends.
    LevelLayout board_;
    StepSearch search_;
    bool answered_ = false;
    PartAnswer answer_;
};

}  // namespace

void InstallCheckerPartSearch() {
    PartSearch::Maker() = [](const LevelLayout& board, bool daily, bool cage) -> std::unique_ptr<PartSearch> {
        // Daily wins when both flags are set.
        PartKind kind = daily ? PartKind::Daily : cage ? PartKind::Cage : PartKind::Normal;
        return std::make_unique<CheckerPartSearch>(board, kind);
    };
}
