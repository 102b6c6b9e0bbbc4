#include "tools/LevelSearch.h"

#include "platform/core/Random.h"
#include "tools/OutlineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <queue>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace {

// Hole markers this close to a hole sit on it for good; from here to kNearMiss a marker is close enough
// that whether it lines up hangs on how exactly the plank came to rest.
constexpr float kSnug = 0.02f, kNearMiss = 0.15f;
// A hole's collider (levels/LevelBuilder.cpp) and the band around its edge where a plank's wood may or
// may not count as lying over it.
constexpr float kHoleRadius = 0.2f, kEdgeBand = 0.04f;
// Frames after a board is made before it is read: the empty holes' triggers report the planks over them.
constexpr int kSenseFrames = 2;

// A hole the lifted screw can go into on a board at rest, and the planks (original indices) it pins.
struct Target {
    int hole;
    std::vector<int> over;
};

// A board at rest: the layout that makes it again, and what the search reads of it.
struct Rest {
    LevelLayout layout;
    std::vector<int> screwHole;
    std::vector<std::vector<int>> pins;  // per hole, original plank indices, sorted
    std::vector<Target> targets;
    bool finished = false;
    int settle = 0;  // frames it took to come to rest
};

class Rules {
  public:
    Rules(const LevelLayout& layout, PartKind kind) : layout_(layout), kind_(kind) {
        for (size_t p = 0; p < layout.planks.size(); ++p) index_[layout.planks[p].id] = static_cast<int>(p);
    }

    int Original(const LevelLayout& rest, int plank) const { return index_.at(rest.planks[plank].id); }

    // Numbered and cage levels: screws are alike, so only which holes hold one matters; daily levels
    // also need each screw's colour.
    std::string Key(const std::vector<int>& screwHole, const std::vector<std::vector<int>>& pins) const {
        std::string key;
        std::vector<int> occupant(layout_.holes.size(), 0);
        for (size_t s = 0; s < screwHole.size(); ++s)
            if (screwHole[s] >= 0)
                occupant[screwHole[s]] =
                    kind_ == PartKind::Daily ? 1 + static_cast<int>(layout_.screws[s].color) : 1;
        for (size_t h = 0; h < pins.size(); ++h) {
            key.push_back(static_cast<char>(occupant[h]));
            key.push_back(static_cast<char>(pins[h].size()));
            for (int p : pins[h]) key.push_back(static_cast<char>(p));
        }
        return key;
    }

    // A lower bound of the moves left: each move takes one screw out of one hole.
    int Estimate(const std::vector<int>& screwHole, const std::vector<std::vector<int>>& pins) const {
        int n = 0;
        if (kind_ == PartKind::Daily) {
            for (size_t s = 0; s < screwHole.size(); ++s)
                if (screwHole[s] >= 0 && layout_.screws[s].color != layout_.holes[screwHole[s]].color) ++n;
        } else {
            for (auto& p : pins)
                if (!p.empty()) ++n;
        }
        return n;
    }

    // Whether the hole's openness on this board hangs on a hair: a marker close to it but not snug, or
    // wood whose edge runs along the hole's rim.
    bool Fragile(const LevelLayout& rest, int hole) const {
        pf::Vec2 at = rest.holes[hole].position;
        for (const PlankDef& p : rest.planks) {
            float marker = 1e9f;
            for (pf::Vec2 m : p.markers)
                marker = std::min(marker, outline::Length(p.position + outline::Rotate(m, p.rotation) - at));
            if (marker < kSnug) continue;
            if (marker < kNearMiss) return true;
            std::vector<pf::Vec2> outline;
            for (pf::Vec2 c : PlankCorners(p)) outline.push_back(p.position + outline::Rotate(c, p.rotation));
            if (std::fabs(outline::DistanceToOutline(outline, at) - kHoleRadius) < kEdgeBand) return true;
        }
        return false;
    }

    // Reads a board at rest from the simulation that holds it.
    Rest Read(const BoardSim& sim, const LevelLayout& made) const {
        Rest r;
        r.layout = sim.RestLayout();
        for (int s = 0; s < sim.screwCount(); ++s) r.screwHole.push_back(sim.ScrewHole(s));
        for (int h = 0; h < sim.holeCount(); ++h) {
            std::vector<int> pins;
            for (int p : sim.Pins(h)) pins.push_back(Original(made, p));
            std::sort(pins.begin(), pins.end());
            r.pins.push_back(pins);
        }
        std::vector<int> occupied(layout_.holes.size(), 0);
        for (int h : r.screwHole)
            if (h >= 0) occupied[h] = 1;
        for (int h = 0; h < sim.holeCount(); ++h) {
            if (occupied[h] || sim.Locked(h) || !sim.HoleOpen(h) || Fragile(r.layout, h)) continue;
            Target t{h, {}};
            for (int p : sim.Over(h)) t.over.push_back(Original(made, p));
            std::sort(t.over.begin(), t.over.end());
            t.over.erase(std::unique(t.over.begin(), t.over.end()), t.over.end());
            r.targets.push_back(t);
        }
        r.finished = sim.Finished();
        return r;
    }

  private:
    const LevelLayout& layout_;
    PartKind kind_;
    std::map<std::string, int> index_;
};

struct Node {
    int parent = -1;
    MoveStep move;
    std::string key;
    int g = 0;
    int h = 0;
    std::shared_ptr<const Rest> rest;  // once the board has been made and settled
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

class Search {
  public:
    Search(const LevelLayout& layout, PartKind kind, const SearchOptions& options, const Rules& rules)
        : layout_(layout), kind_(kind), options_(options), rules_(rules) {}

    // Searches from a board at rest, within `maxStates` expansions.
    SearchResult Run(std::shared_ptr<const Rest> root, int maxStates) {
        Begin(std::move(root));
        while (!Step(maxStates, 1 << 30)) {
        }
        return result_;
    }

    void Begin(std::shared_ptr<const Rest> root) {
        Node n;
        n.key = rules_.Key(root->screwHole, root->pins);
        n.h = rules_.Estimate(root->screwHole, root->pins);
        n.rest = std::move(root);
        nodes_.push_back(n);
        best_[n.key] = 0;
        open_.push({n.h, n.h, 0});
    }

    // Expands at most `boards` boards; true when the search is over (result_ then holds its outcome).
    bool Step(int maxStates, int boards) {
        for (int done = 0; done < boards; ++done) {
            if (open_.empty()) return Over(true);
            if (result_.states >= maxStates) {
                result_.reason =
                    "no solution within " + std::to_string(maxStates) + " states (search stopped)";
                return Over(false);
            }
            int id = open_.top().node;
            open_.pop();
            if (closed_.count(nodes_[id].key)) continue;
            if (Expand(id) || !result_.reason.empty()) return Over(false);
        }
        return false;
    }

    const SearchResult& result() const { return result_; }

    // Makes the board of `parent`, plays the move on it and lets it come to rest; null when the move is
    // refused or the board does not come to rest in time.
    std::shared_ptr<const Rest> Play(const Rest& parent, const MoveStep& m) const {
        BoardSim sim(parent.layout, kind_, options_.host);
        sim.Frames(kSenseFrames);
        if (!sim.Move(m.screw, m.to)) return nullptr;
        int settle = sim.Settle(options_.settleLimit);
        if (settle < 0) return nullptr;
        auto rest = std::make_shared<Rest>(rules_.Read(sim, parent.layout));
        rest->settle = settle;
        if (!rest->finished && rules_.Estimate(rest->screwHole, rest->pins) == 0) {
            // The last planks are on their way down: the part finishes when they reach the trigger area.
            int waited = 0;
            while (!sim.Finished() && waited < options_.finishFrames) {
                sim.Frames(1);
                ++waited;
            }
            rest->finished = sim.Finished();
        }
        return rest;
    }

    // The legal first moves from a board at rest (as the search would try them).
    std::vector<MoveStep> Moves(const Rest& r) const {
        std::vector<MoveStep> out;
        for (const Target& t : r.targets)
            for (int s = 0; s < static_cast<int>(r.screwHole.size()); ++s) {
                int from = r.screwHole[s];
                if (from < 0 || from == t.hole) continue;
                if (Spare(r, from, t)) continue;
                out.push_back({s, from, t.hole, r.settle + options_.restMargin, 0});
            }
        return out;
    }

    std::vector<MoveStep> PathOf(int id) const {
        std::vector<MoveStep> path;
        for (int n = id; n > 0; n = nodes_[n].parent) path.push_back(nodes_[n].move);
        std::reverse(path.begin(), path.end());
        return path;
    }

  private:
    bool Over(bool emptied) {
        if (!result_.solved && result_.reason.empty()) {
            result_.exhausted = emptied;
            result_.reason = kind_ == PartKind::Daily
                                 ? "unsolvable: no sequence of moves puts every screw in a hole of its colour"
                                 : "unsolvable: no sequence of moves frees every plank";
        }
        result_.seen = static_cast<int>(best_.size());
        return true;
    }

    bool Spare(const Rest& r, int from, const Target& t) const {
        return options_.pruneSpareMoves && kind_ != PartKind::Daily && r.pins[from].empty() && t.over.empty();
    }

    // True when the search is over (solved, or a fault found).
    bool Expand(int id) {
        if (!nodes_[id].rest) {
            const Rest& parent = *nodes_[nodes_[id].parent].rest;
            auto rest = Play(parent, nodes_[id].move);
            if (!rest) {
                ++result_.mispredicted;
                return false;
            }
            std::string key = rules_.Key(rest->screwHole, rest->pins);
            if (key != nodes_[id].key) {
                ++result_.mispredicted;
                if (closed_.count(key)) return false;
                nodes_[id].key = key;
            }
            nodes_[id].move.settleFrames = rest->settle;
            nodes_[id].rest = std::move(rest);
        }
        closed_.insert(nodes_[id].key);
        ++result_.states;
        if (options_.progress && options_.progressEvery > 0 && result_.states % options_.progressEvery == 0)
            options_.progress(result_.states);
        const Rest& r = *nodes_[id].rest;
        if (r.finished) {
            result_.solved = true;
            result_.moves = PathOf(id);
            return true;
        }
        if (rules_.Estimate(r.screwHole, r.pins) == 0 && kind_ != PartKind::Daily) {
            result_.reason = ColoursDiffer(r)
                                 ? "every plank is free but the part did not finish: screws sit in "
                                   "holes of another colour"
                                 : "every plank is free but the part did not finish within " +
                                       std::to_string(options_.finishFrames / 60) +
                                       " s: the trigger area is not where the planks fall";
            return true;
        }
        for (const MoveStep& m : Moves(r)) AddChild(id, r, m);
        return false;
    }

    bool ColoursDiffer(const Rest& r) const {
        for (size_t s = 0; s < r.screwHole.size(); ++s) {
            int h = r.screwHole[s];
            if (h >= 0 && layout_.screws[s].color != layout_.holes[h].color) return true;
        }
        return false;
    }

    void AddChild(int id, const Rest& r, const MoveStep& m) {
        std::vector<int> screwHole = r.screwHole;
        std::vector<std::vector<int>> pins = r.pins;
        screwHole[m.screw] = m.to;
        pins[m.from].clear();
        for (const Target& t : r.targets)
            if (t.hole == m.to) pins[m.to] = t.over;
        std::string key = rules_.Key(screwHole, pins);
        if (closed_.count(key)) return;
        int g = nodes_[id].g + 1;
        auto it = best_.find(key);
        if (it != best_.end() && it->second <= g) return;
        best_[key] = g;
        int h = rules_.Estimate(screwHole, pins);
        nodes_.push_back({id, m, std::move(key), g, h, nullptr});
        open_.push({g + h, h, static_cast<int>(nodes_.size()) - 1});
    }

    const LevelLayout& layout_;
    PartKind kind_;
    const SearchOptions& options_;
    const Rules& rules_;
    std::vector<Node> nodes_;
    std::priority_queue<Queued> open_;
    std::unordered_set<std::string> closed_;
    std::unordered_map<std::string, int> best_;
    SearchResult result_;
};

// Plays the moves from a fresh load with their waits, as the driver script does; true when the part
// finishes, with the frames it took after the last move's wait.
bool ReplayFinishes(const LevelLayout& layout, PartKind kind, const SearchOptions& options,
                    const std::vector<MoveStep>& moves, int& finish) {
    BoardSim sim(layout, kind);
    for (const MoveStep& m : moves) {
        sim.Frames(m.waitFrames);
        if (sim.Finished() || !sim.Move(m.screw, m.to)) return false;
    }
    int limit = options.settleLimit + options.finishFrames;
    for (finish = 0; finish < limit && !sim.Finished(); ++finish) sim.Frames(1);
    return sim.Finished();
}

// The board a part starts with (or any board at rest given as a layout), settled and read; null with the
// reason when it does not come to rest.
std::shared_ptr<const Rest> MakeRoot(const LevelLayout& layout, PartKind kind, const SearchOptions& options,
                                     const Rules& rules, std::string& reason) {
    BoardSim sim(layout, kind, options.host);
    sim.Frames(options.startFrames);
    int settle = sim.Settle(options.settleLimit);
    if (settle < 0) {
        reason = "the board is not at rest " + std::to_string(options.settleLimit / 60) +
                 " s after the part starts (a plank keeps swinging)";
        return nullptr;
    }
    auto rest = std::make_shared<Rest>(rules.Read(sim, layout));
    rest->settle = options.startFrames + settle;
    return rest;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

SearchResult SolvePart(const LevelLayout& layout, PartKind kind, const SearchOptions& options) {
    Rules rules(layout, kind);
    SearchResult failed;
    std::shared_ptr<const Rest> root = MakeRoot(layout, kind, options, rules, failed.reason);
    if (!root) return failed;
    Search search(layout, kind, options, rules);
    SearchResult result = search.Run(root, options.maxStates);
    if (!result.solved) return result;
    // The first wait counts from `load`.
    result.maxSettleFrames = root->settle;
    for (const MoveStep& m : result.moves)
        result.maxSettleFrames = std::max(result.maxSettleFrames, m.settleFrames);
    if (!ReplayFinishes(layout, kind, options, result.moves, result.finishFrames)) {
        result.solved = false;
        result.reason =
            "the moves found on boards at rest do not finish the part when replayed from a fresh load";
        return result;
    }
    if (options.countFirstMoves) {
        std::vector<MoveStep> first = search.Moves(*root);
        result.firstMoves = static_cast<int>(first.size());
        result.winningFirstMoves = 0;
        for (const MoveStep& m : first) {
            auto child = search.Play(*root, m);
            if (!child) continue;
            if (child->finished) {
                ++result.winningFirstMoves;
                continue;
            }
            Search from(layout, kind, options, rules);
            if (from.Run(child, options.firstMoveStates).solved) ++result.winningFirstMoves;
        }
    }
    return result;
}

struct StepSearch::Impl {
    Impl(LevelLayout b, PartKind k, const SearchOptions& o)
        : board(std::move(b)), kind(k), options(o), rules(board, kind), search(board, kind, options, rules) {}
    LevelLayout board;
    PartKind kind;
    SearchOptions options;
    Rules rules;
    Search search;
    bool started = false, over = false;
    SearchResult failed;  // when the board itself does not come to rest
};

StepSearch::StepSearch(LevelLayout board, PartKind kind, const SearchOptions& options)
    : impl_(std::make_unique<Impl>(std::move(board), kind, options)) {}

StepSearch::~StepSearch() = default;

bool StepSearch::Step(int boards) {
    Impl& i = *impl_;
    if (i.over || boards <= 0) return i.over;
    if (!i.started) {
        i.started = true;
        auto root = MakeRoot(i.board, i.kind, i.options, i.rules, i.failed.reason);
        if (!root) return i.over = true;
        i.search.Begin(std::move(root));
        if (--boards == 0) return false;
    }
    return i.over = i.search.Step(i.options.maxStates, boards);
}

bool StepSearch::done() const {
    return impl_->over;
}

const SearchResult& StepSearch::result() const {
    return impl_->failed.reason.empty() ? impl_->search.result() : impl_->failed;
}

int FramesBeforeMove(const SearchOptions&, const std::vector<MoveStep>& moves, size_t index) {
    return moves[index].waitFrames;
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
    int tail = result.finishFrames + options.restMargin;
    out << "frames " << std::max(tail, 240) << "\n";
    out << "dump\n";
    return out.str();
}

namespace {

// The boards at rest met so far, each made once: by breadth-first counting from the start, or by a
// simulated player's move. A move's board is known by the state it leads to (as the search knows it), so
// every later move to that state is the same board.
class BoardGraph {
  public:
    struct Board {
        std::shared_ptr<const Rest> rest;
        int left = 0;       // planks still on the board (daily: screws in a hole of another colour)
        int winnable = -2;  // -2 not searched, -1 the search ran out, 0 no win left, 1 a win found
        std::vector<MoveStep> moves;
        std::vector<int> to;  // per move: the board it makes, -2 not played yet, -1 refused
    };

    BoardGraph(PartKind kind, const Rules& rules, const Search& search, const LevelLayout& layout,
               const SearchOptions& options)
        : kind_(kind), rules_(rules), search_(search), layout_(layout), options_(options) {}

    int Add(std::shared_ptr<const Rest> rest) {
        std::string key = rules_.Key(rest->screwHole, rest->pins);
        auto it = index_.find(key);
        if (it != index_.end()) return it->second;
        Board b;
        b.left = Left(*rest);
        b.moves = search_.Moves(*rest);
        b.to.assign(b.moves.size(), -2);
        if (rest->finished) b.winnable = 1;
        b.rest = std::move(rest);
        boards_.push_back(std::move(b));
        index_[key] = static_cast<int>(boards_.size()) - 1;
        return static_cast<int>(boards_.size()) - 1;
    }

    // The board that move `m` of board `id` makes (made now if it is new), -1 when the move is refused.
    int Follow(int id, size_t m) {
        if (boards_[id].to[m] != -2) return boards_[id].to[m];
        std::shared_ptr<const Rest> rest = boards_[id].rest;
        const MoveStep& step = boards_[id].moves[m];
        std::string predicted = Predicted(*rest, step);
        auto it = resolved_.find(predicted);
        int to;
        if (it != resolved_.end()) {
            to = it->second;
        } else {
            ++made;
            auto child = search_.Play(*rest, step);
            to = child ? Add(child) : -1;
            resolved_[predicted] = to;
        }
        boards_[id].to[m] = to;
        return to;
    }

    // Planks that lose their last pin in the move (daily: whether the screw reaches its colour), known
    // before it is played.
    int Drops(int id, size_t m) const {
        const Rest& r = *boards_[id].rest;
        const MoveStep& step = boards_[id].moves[m];
        if (kind_ == PartKind::Daily) {
            bool wasWrong = layout_.screws[step.screw].color != layout_.holes[step.from].color;
            return wasWrong && layout_.screws[step.screw].color == layout_.holes[step.to].color;
        }
        int drops = 0;
        for (int p : r.pins[step.from]) {
            bool held = false;
            for (size_t h = 0; h < r.pins.size() && !held; ++h)
                if (static_cast<int>(h) != step.from)
                    held = std::find(r.pins[h].begin(), r.pins[h].end(), p) != r.pins[h].end();
            for (const Target& t : r.targets)
                if (t.hole == step.to && std::find(t.over.begin(), t.over.end(), p) != t.over.end())
                    held = true;
            drops += !held;
        }
        return drops;
    }

    // Whether a win is left from the board: a search from it within `budget` boards, -1 when it ran out.
    int Winnable(int id, int budget) {
        Board& b = boards_[id];
        if (b.winnable >= -1) return b.winnable;
        Search from(layout_, kind_, options_, rules_);
        SearchResult r = from.Run(b.rest, budget);
        made += r.states;
        boards_[id].winnable = r.solved ? 1 : r.exhausted ? 0 : -1;
        return boards_[id].winnable;
    }

    std::vector<Board>& boards() { return boards_; }
    int made = 0;  // boards made so far (each one played and settled)

  private:
    int Left(const Rest& r) const {
        return kind_ == PartKind::Daily ? rules_.Estimate(r.screwHole, r.pins)
                                        : static_cast<int>(r.layout.planks.size());
    }

    std::string Predicted(const Rest& r, const MoveStep& m) const {
        std::vector<int> screwHole = r.screwHole;
        std::vector<std::vector<int>> pins = r.pins;
        screwHole[m.screw] = m.to;
        pins[m.from].clear();
        for (const Target& t : r.targets)
            if (t.hole == m.to) pins[m.to] = t.over;
        return rules_.Key(screwHole, pins);
    }

    PartKind kind_;
    const Rules& rules_;
    const Search& search_;
    const LevelLayout& layout_;
    const SearchOptions& options_;
    std::vector<Board> boards_;
    std::unordered_map<std::string, int> index_;
    std::unordered_map<std::string, int> resolved_;
};

}  // namespace

Difficulty MeasurePart(const LevelLayout& layout, PartKind kind, const SearchOptions& search,
                       const DifficultyOptions& options) {
    Difficulty d;
    SearchResult solved = SolvePart(layout, kind, search);
    if (!solved.solved) {
        d.reason = solved.reason;
        return d;
    }
    d.shortest = static_cast<int>(solved.moves.size());
    Rules rules(layout, kind);
    std::shared_ptr<Rest> root;
    {
        BoardSim sim(layout, kind);
        sim.Frames(search.startFrames);
        int settle = sim.Settle(search.settleLimit);
        root = std::make_shared<Rest>(rules.Read(sim, layout));
        root->settle = search.startFrames + std::max(0, settle);
    }
    Search moves(layout, kind, search, rules);
    BoardGraph graph(kind, rules, moves, layout, search);
    graph.Add(root);
    auto& boards = graph.boards();
    // The boards reachable, counted breadth first up to the budget.
    size_t next = 0;
    for (; next < boards.size() && static_cast<int>(boards.size()) < options.maxBoards; ++next)
        for (size_t m = 0;
             m < boards[next].moves.size() && static_cast<int>(boards.size()) < options.maxBoards; ++m)
            graph.Follow(static_cast<int>(next), m);
    d.complete = next == boards.size();
    d.boards = static_cast<int>(boards.size());
    // The first moves that lose: no win is left on the board they make.
    d.firstMoves = static_cast<int>(boards[0].moves.size());
    for (size_t m = 0; m < boards[0].moves.size(); ++m) {
        int to = graph.Follow(0, m);
        if (to >= 0 && graph.Winnable(to, options.proofBoards) == 0) {
            MoveStep step = boards[0].moves[m];
            step.settleFrames = boards[to].rest->settle;
            d.losingFirstMoves.push_back(step);
        }
    }
    // The simulated players: no undo, at most one move every 3 s of the part's time; a walk is lost when
    // no move is left or the time is up.
    int maxMoves = std::max(1, layout.levelTime / 3);
    std::vector<int> met;  // the boards the random player stood on, in the order met
    std::vector<char> seen(boards.size());
    auto walk = [&](bool dropper, uint64_t seed) {
        pf::Random rng(seed);
        int wins = 0;
        for (int t = 0; t < options.tries; ++t) {
            int at = 0;
            for (int step = 0; step <= maxMoves; ++step) {
                if (seen.size() < boards.size()) seen.resize(boards.size());
                if (!dropper && !seen[at]) met.push_back(at);
                seen[at] = 1;
                if (boards[at].rest->finished) {
                    ++wins;
                    break;
                }
                if (step == maxMoves || boards[at].moves.empty()) break;
                std::vector<size_t> pick;
                if (dropper)
                    for (size_t m = 0; m < boards[at].moves.size(); ++m)
                        if (graph.Drops(at, m) > 0) pick.push_back(m);
                if (pick.empty())
                    for (size_t m = 0; m < boards[at].moves.size(); ++m) pick.push_back(m);
                // A refused move is not a move: the player picks again among the others.
                int to = -1;
                while (to < 0 && !pick.empty()) {
                    size_t k = static_cast<size_t>(rng.Range(0, static_cast<int>(pick.size())));
                    to = graph.Follow(at, pick[k]);
                    pick.erase(pick.begin() + static_cast<std::ptrdiff_t>(k));
                }
                if (to < 0) break;
                at = to;
            }
        }
        return options.tries > 0 ? static_cast<double>(wins) / options.tries : 0;
    };
    d.randomWin = walk(false, options.seed);
    if (static_cast<int>(met.size()) > options.sampleBoards)
        met.resize(static_cast<size_t>(options.sampleBoards));
    for (int b : met) d.deadBoards += graph.Winnable(b, options.proofBoards) == 0;
    d.sampledBoards = static_cast<int>(met.size());
    d.deadShare = d.sampledBoards > 0 ? static_cast<double>(d.deadBoards) / d.sampledBoards : 0;
    d.dropperWin = walk(true, options.seed * 2 + 1);
    d.made = graph.made;
    return d;
}
