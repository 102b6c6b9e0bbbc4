#include "tools/LevelSearch.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <queue>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace {

// What the search knows of a board: each screw's hole and the planks each hole pins.
struct Board {
    std::vector<int> screwHole;
    std::vector<std::vector<int>> pins;
};

Board ReadBoard(const BoardSim& sim) {
    Board b;
    for (int s = 0; s < sim.screwCount(); ++s) b.screwHole.push_back(sim.ScrewHole(s));
    for (int h = 0; h < sim.holeCount(); ++h) b.pins.push_back(sim.Pins(h));
    return b;
}

class Rules {
  public:
    Rules(const LevelLayout& layout, PartKind kind) : layout_(layout), kind_(kind) {}

    // Numbered and cage levels: screws are alike, so only which holes hold one matters; daily levels
    // also need each screw's colour.
    std::string Key(const Board& b) const {
        std::string key;
        std::vector<int> occupant(layout_.holes.size(), 0);
        for (size_t s = 0; s < b.screwHole.size(); ++s)
            if (b.screwHole[s] >= 0)
                occupant[b.screwHole[s]] =
                    kind_ == PartKind::Daily ? 1 + static_cast<int>(layout_.screws[s].color) : 1;
        for (size_t h = 0; h < b.pins.size(); ++h) {
            key.push_back(static_cast<char>(occupant[h]));
            key.push_back(static_cast<char>(b.pins[h].size()));
            for (int p : b.pins[h]) key.push_back(static_cast<char>(p));
        }
        return key;
    }

    // A lower bound of the moves left: each move takes one screw out of one hole.
    int Estimate(const Board& b) const {
        int n = 0;
        if (kind_ == PartKind::Daily) {
            for (size_t s = 0; s < b.screwHole.size(); ++s)
                if (b.screwHole[s] >= 0 && layout_.screws[s].color != layout_.holes[b.screwHole[s]].color)
                    ++n;
        } else {
            for (auto& p : b.pins)
                if (!p.empty()) ++n;
        }
        return n;
    }

  private:
    const LevelLayout& layout_;
    PartKind kind_;
};

struct Node {
    int parent = -1;
    MoveStep move;
    std::string key;
    int g = 0;
    int h = 0;
};

struct Queued {
    int f, h, node;
    bool operator<(const Queued& o) const {
        // Lowest f first, then the fewest moves left, then the newest (depth first among equals).
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return node < o.node;
    }
};

// A hole the lifted screw can go into after waiting `wait` frames, and the planks it would pin.
struct Target {
    int hole;
    int wait;
    std::vector<int> over;
};

class Search {
  public:
    Search(const LevelLayout& layout, PartKind kind, const SearchOptions& options)
        : layout_(layout), kind_(kind), options_(options), rules_(layout, kind) {}

    SearchResult Run() {
        {
            auto sim = Replay({});
            Board b = ReadBoard(*sim);
            nodes_.push_back({-1, {}, rules_.Key(b), 0, rules_.Estimate(b)});
            best_[nodes_[0].key] = 0;
            open_.push({nodes_[0].h, nodes_[0].h, 0});
        }
        while (!open_.empty()) {
            if (result_.states >= options_.maxStates) {
                result_.reason =
                    "no solution within " + std::to_string(options_.maxStates) + " states (search stopped)";
                return result_;
            }
            int id = open_.top().node;
            open_.pop();
            if (closed_.count(nodes_[id].key)) continue;
            if (Expand(id)) return result_;
            if (!result_.reason.empty()) return result_;
        }
        result_.reason = kind_ == PartKind::Daily
                             ? "unsolvable: no sequence of moves puts every screw in a hole of its colour"
                             : "unsolvable: no sequence of moves frees every plank";
        return result_;
    }

  private:
    std::vector<MoveStep> PathOf(int id) const {
        std::vector<MoveStep> path;
        for (int n = id; n > 0; n = nodes_[n].parent) path.push_back(nodes_[n].move);
        std::reverse(path.begin(), path.end());
        return path;
    }

    // Plays the moves from a fresh load; null when a move did not land (its hole was not open).
    std::unique_ptr<BoardSim> Replay(const std::vector<MoveStep>& path) {
        auto sim = std::make_unique<BoardSim>(layout_, kind_);
        sim->Frames(options_.startFrames);
        for (const MoveStep& m : path) {
            sim->Frames(m.waitFrames);
            if (sim->Finished() || !sim->Move(m.screw, m.to)) return nullptr;
            sim->Frames(options_.gapFrames);
        }
        return sim;
    }

    // True when the search is over (solved, or a fault found).
    bool Expand(int id) {
        std::vector<MoveStep> path = PathOf(id);
        auto sim = Replay(path);
        if (!sim) {
            ++result_.mispredicted;
            return false;
        }
        Board board = ReadBoard(*sim);
        std::string key = rules_.Key(board);
        if (key != nodes_[id].key) {
            ++result_.mispredicted;
            if (closed_.count(key)) return false;
        }
        closed_.insert(key);
        ++result_.states;
        if (options_.progress && options_.progressEvery > 0 && result_.states % options_.progressEvery == 0)
            options_.progress(result_.states);

        if (rules_.Estimate(board) == 0 || sim->Finished()) return Finish(*sim, path);
        for (const Target& t : Targets(*sim, board)) AddChildren(id, board, t);
        return false;
    }

    bool Finish(BoardSim& sim, const std::vector<MoveStep>& path) {
        int waited = 0;
        while (!sim.Finished() && waited < options_.finishFrames) {
            sim.Frames(1);
            ++waited;
        }
        if (!sim.Finished() && kind_ != PartKind::Daily && ColoursDiffer(sim)) {
            result_.reason =
                "every plank is free but the part did not finish: screws sit in holes of another colour";
            return true;
        }
        if (!sim.Finished()) {
            result_.reason = kind_ == PartKind::Daily
                                 ? "every screw sits in a hole of its colour but the part did not finish"
                                 : "every plank is free but the part did not finish within " +
                                       std::to_string(options_.finishFrames / 60) +
                                       " s: the trigger area is not where the planks fall";
            return true;
        }
        result_.solved = true;
        result_.moves = path;
        result_.finishFrames = waited;
        return true;
    }

    bool ColoursDiffer(const BoardSim& sim) const {
        for (int s = 0; s < sim.screwCount(); ++s) {
            int h = sim.ScrewHole(s);
            if (h >= 0 && layout_.screws[s].color != layout_.holes[h].color) return true;
        }
        return false;
    }

    // Whether a plank that lies over the hole without a marker on it is held still by two or more holes:
    // then the hole stays shut until another move.
    bool ShutForGood(const BoardSim& sim, const Board& board, int hole) const {
        for (int p : sim.Over(hole)) {
            if (sim.MarkerOn(p, hole)) continue;
            int holders = 0;
            for (auto& pins : board.pins) holders += std::count(pins.begin(), pins.end(), p) > 0;
            if (holders >= 2) return true;
        }
        return false;
    }

    // Watches the empty, unlocked holes for a while (planks swing and fall) and returns those that open
    // long enough for a tap, with the first frame at which each can be tapped.
    std::vector<Target> Targets(BoardSim& sim, const Board& board) {
        struct Watch {
            int hole = 0;
            int run = 0;
            int start = 0;
            std::vector<int> over;
            bool done = false;
        };
        std::vector<Watch> watches;
        std::vector<int> occupied(layout_.holes.size(), 0);
        for (int h : board.screwHole)
            if (h >= 0) occupied[h] = 1;
        for (int h = 0; h < sim.holeCount(); ++h)
            if (!occupied[h] && !sim.Locked(h)) {
                Watch w;
                w.hole = h;
                watches.push_back(w);
            }
        std::vector<Target> out;
        size_t left = watches.size();
        // Frame j is the hole tap's frame; the screw is tapped in frame j - 1, so j starts at 2.
        for (int j = 1; j <= options_.lookaheadFrames && left > 0; ++j) {
            sim.Frames(1);
            if (j < 2) continue;
            for (Watch& w : watches) {
                if (w.done) continue;
                if (sim.HoleOpen(w.hole)) {
                    if (w.run++ == 0) {
                        w.start = j;
                        w.over = sim.Over(w.hole);
                    }
                    if (w.run >= options_.windowFrames) {
                        out.push_back({w.hole, w.start - 2, w.over});
                        w.done = true;
                        --left;
                    }
                } else {
                    w.run = 0;
                    if (ShutForGood(sim, board, w.hole)) {
                        w.done = true;
                        --left;
                    }
                }
            }
        }
        return out;
    }

    void AddChildren(int id, const Board& board, const Target& t) {
        std::vector<int> over = t.over;
        std::sort(over.begin(), over.end());
        over.erase(std::unique(over.begin(), over.end()), over.end());
        for (int s = 0; s < static_cast<int>(board.screwHole.size()); ++s) {
            int from = board.screwHole[s];
            if (from < 0 || from == t.hole) continue;
            if (options_.pruneSpareMoves && kind_ != PartKind::Daily && board.pins[from].empty() &&
                over.empty())
                continue;
            Board child = board;
            child.screwHole[s] = t.hole;
            child.pins[from].clear();
            child.pins[t.hole] = over;
            std::string key = rules_.Key(child);
            if (closed_.count(key)) continue;
            int g = nodes_[id].g + 1;
            auto it = best_.find(key);
            if (it != best_.end() && it->second <= g) continue;
            best_[key] = g;
            int h = rules_.Estimate(child);
            nodes_.push_back({id, {s, from, t.hole, t.wait}, std::move(key), g, h});
            open_.push({g + h, h, static_cast<int>(nodes_.size()) - 1});
        }
    }

    const LevelLayout& layout_;
    PartKind kind_;
    const SearchOptions& options_;
    Rules rules_;
    std::vector<Node> nodes_;
    std::priority_queue<Queued> open_;
    std::unordered_set<std::string> closed_;
    std::unordered_map<std::string, int> best_;
    SearchResult result_;
};

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

SearchResult SolvePart(const LevelLayout& layout, PartKind kind, const SearchOptions& options) {
    return Search(layout, kind, options).Run();
}

int FramesBeforeMove(const SearchOptions& options, const std::vector<MoveStep>& moves, size_t index) {
    return (index == 0 ? options.startFrames : options.gapFrames) + moves[index].waitFrames;
}

std::string ScriptOfSolution(const LevelLayout& layout, const std::string& file, const SearchOptions& options,
                             const SearchResult& result, bool daily) {
    std::ostringstream out;
    out << "# " << layout.name << ": " << result.moves.size() << " moves, replayed by plankfall --headless\n";
    out << "load " << file << (daily ? " daily" : "") << "\n";
    for (size_t i = 0; i < result.moves.size(); ++i) {
        const MoveStep& m = result.moves[i];
        pf::Vec2 s = BoardSim::ScrewTapPoint(layout, m.screw, m.from);
        pf::Vec2 h = BoardSim::HoleTapPoint(layout, m.to);
        out << "frames " << FramesBeforeMove(options, result.moves, i) << "\n";
        out << "tapw " << Num(s.x) << " " << Num(s.y) << "  # move " << i + 1 << ": screw "
            << layout.screws[m.screw].id << " out of " << layout.holes[m.from].id << "\n";
        out << "tapw " << Num(h.x) << " " << Num(h.y) << "  # into " << layout.holes[m.to].id << "\n";
    }
    // The wait for the finish, and at least four seconds, so that the dump shows the settled board.
    int tail = options.gapFrames + result.finishFrames + 30;
    out << "frames " << std::max(tail, 240) << "\n";
    out << "dump\n";
    return out.str();
}
