#include "tools/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "platform/core/Random.h"

namespace {

constexpr int kCols = 7, kRows = 7;
constexpr float kStep = 0.7f;
// The top row (y 1.25) keeps a lifted screw (2 units up) below the HUD.
constexpr float kLeft = -2.1f, kBottom = -2.95f;
constexpr float kBoardBottom = kGenBoardY - kGenBoardHeight / 2, kBoardTop = kGenBoardY + kGenBoardHeight / 2;
constexpr float kEndMargin = 0.3f;  // plank wood beyond its end markers
constexpr float kThickness = 0.6f;
constexpr float kDiagonalThickness = 0.5f;
constexpr float kHoleReach = 0.2f;  // a hole's collider radius
constexpr float kClear = 0.07f;     // a hole must be this clearly over or clear of a plank
constexpr float kBoardMargin = 0.05f;
// An empty hole's picture (radius 0.28) is clear of a plank beyond this distance from its wood, and
// reads as covered when its centre is within this much of it.
constexpr float kBesideWood = 0.32f, kUnderWood = 0.05f;
// Cage levels keep the dog in the board's bottom middle free of planks and holes.
constexpr float kDogHalfWidth = 1.0f, kDogTop = -1.6f;
constexpr int kTries = 400;

struct Cell {
    int c, r;
    bool operator==(const Cell&) const = default;
    bool operator<(const Cell& o) const { return r != o.r ? r < o.r : c < o.c; }
};

pf::Vec2 At(Cell g) {
    return {kLeft + kStep * g.c, kBottom + kStep * g.r};
}
bool OnGrid(Cell g) {
    return g.c >= 0 && g.c < kCols && g.r >= 0 && g.r < kRows;
}
int IndexOf(Cell g) {
    return g.r * kCols + g.c;
}

float Len(pf::Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

struct Plank {
    Cell a, b;
    std::vector<Cell> markers;
    pf::Vec2 center, dir;
    float halfLength, halfWidth, angle;
    bool hanging = false;  // pinned at its top marker only (markers[1]); no hole at markers[0]

    // Distance from a point to the plank's wood (0 inside).
    float Distance(pf::Vec2 p) const {
        pf::Vec2 d = p - center;
        float x = std::fabs(d.x * dir.x + d.y * dir.y), y = std::fabs(-d.x * dir.y + d.y * dir.x);
        float dx = std::max(x - halfLength, 0.0f), dy = std::max(y - halfWidth, 0.0f);
        return std::sqrt(dx * dx + dy * dy);
    }
    bool HasMarker(Cell g) const { return std::find(markers.begin(), markers.end(), g) != markers.end(); }
    std::vector<pf::Vec2> Corners() const {
        pf::Vec2 n{-dir.y, dir.x};
        std::vector<pf::Vec2> out;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                out.push_back(center + dir * (sx * halfLength) + n * (sy * halfWidth));
        return out;
    }
};

// How a grid point lies with respect to a plank.
enum class Lie { Clear, Over, Marker, Unclear };

Lie LieOf(const Plank& p, Cell g) {
    if (p.HasMarker(g)) return Lie::Marker;
    float d = p.Distance(At(g));
    if (d < kHoleReach - kClear) return Lie::Over;
    if (d > kHoleReach + kClear) return Lie::Clear;
    return Lie::Unclear;
}

class Generator {
  public:
    Generator(const GenParams& p, uint64_t seed) : p_(p), rng_(seed * 0x9E3779B97F4A7C15ull + 17) {}

    std::optional<LevelLayout> Run() {
        int threeLeft = p_.threeMarker, sharedLeft = p_.shared;
        for (int i = 0; i < p_.planks; ++i) {
            bool placed = false;
            for (int t = 0; t < kTries && !placed; ++t) placed = TryPlank(threeLeft > 0, sharedLeft);
            if (!placed) return std::nullopt;
            if (planks_.back().markers.size() == 3) --threeLeft;
        }
        if (sharedLeft > 0 && p_.shared > 0 && sharedLeft == p_.shared) return std::nullopt;
        for (int i = 0; i < p_.hanging; ++i) {
            bool placed = false;
            for (int t = 0; t < kTries && !placed; ++t) placed = TryHanging();
            if (!placed) return std::nullopt;
        }
        return Holes();
    }

  private:
    bool Usable(Cell g) const {
        if (p_.kind != PartKind::Cage) return true;
        pf::Vec2 w = At(g);
        return !(std::fabs(w.x) < kDogHalfWidth + 0.3f && w.y < kDogTop + 0.3f);
    }

    bool Fits(const Plank& p) const {
        for (pf::Vec2 c : p.Corners()) {
            if (c.x < -kGenBoardWidth / 2 + kBoardMargin || c.x > kGenBoardWidth / 2 - kBoardMargin ||
                c.y < kBoardBottom + kBoardMargin || c.y > kBoardTop - kBoardMargin)
                return false;
        }
        if (p_.kind == PartKind::Cage) {
            // The dog's box must stay clear of wood: test its corners and centre, and the plank's corners.
            for (pf::Vec2 q : {pf::Vec2{-kDogHalfWidth, kDogTop}, pf::Vec2{kDogHalfWidth, kDogTop},
                               pf::Vec2{0, kDogTop}, pf::Vec2{-kDogHalfWidth, kBoardBottom},
                               pf::Vec2{kDogHalfWidth, kBoardBottom}, pf::Vec2{0, -2.5f}})
                if (p.Distance(q) < 0.05f) return false;
            for (pf::Vec2 c : p.Corners())
                if (std::fabs(c.x) < kDogHalfWidth && c.y < kDogTop) return false;
        }
        return true;
    }

    Plank Make(Cell a, Cell b, std::optional<Cell> middle) const {
        Plank p;
        p.a = a;
        p.b = b;
        p.markers = {a, b};
        if (middle) p.markers.insert(p.markers.begin() + 1, *middle);
        pf::Vec2 A = At(a), B = At(b);
        pf::Vec2 d = B - A;
        float len = Len(d);
        p.center = (A + B) * 0.5f;
        p.dir = d * (1.0f / len);
        p.halfLength = len / 2 + kEndMargin;
        bool diagonal = a.c != b.c && a.r != b.r;
        p.halfWidth = (diagonal ? kDiagonalThickness : kThickness) / 2;
        p.angle = std::atan2(d.y, d.x) * pf::kRadToDeg;
        return p;
    }

    bool TryPlank(bool wantThree, int& sharedLeft) {
        static const Cell kDirs[] = {{1, 0},  {0, 1}, {1, 0},  {0, 1}, {1, 1},
                                     {1, -1}, {2, 1}, {2, -1}, {1, 2}, {1, -2}};
        Cell a{rng_.Range(0, kCols), rng_.Range(0, kRows)};
        Cell d = kDirs[rng_.Range(0, 10)];
        float unit = kStep * std::sqrt(static_cast<float>(d.c * d.c + d.r * d.r));
        int maxK = static_cast<int>(4.2f / unit),
            minK = std::max(1, static_cast<int>(std::ceil(1.35f / unit)));
        if (maxK < minK) return false;
        int k = rng_.Range(minK, maxK + 1);
        Cell b{a.c + k * d.c, a.r + k * d.r};
        if (!OnGrid(b) || !Usable(a) || !Usable(b)) return false;
        std::optional<Cell> middle;
        if (wantThree) {
            if (k < 2) return false;
            int j = k / 2;
            middle = Cell{a.c + j * d.c, a.r + j * d.r};
        }
        Plank p = Make(a, b, middle);
        if (!Fits(p)) return false;
        int shares = 0;
        for (const Plank& q : planks_) {
            // Neither may lie over the other's markers without a marker there too, nor half over them.
            for (Cell m : p.markers) {
                Lie l = LieOf(q, m);
                if (l == Lie::Over || l == Lie::Unclear) return false;
                if (l == Lie::Marker) ++shares;
            }
            for (Cell m : q.markers) {
                Lie l = LieOf(p, m);
                if (l == Lie::Over || l == Lie::Unclear) return false;
            }
            // Planks that share a hole must cross clearly; parallel planks must keep apart.
            float cross = std::fabs(p.dir.x * q.dir.y - p.dir.y * q.dir.x);
            if (cross < 0.5f && SegmentsClose(p, q)) return false;
        }
        if (shares > 1 || (shares == 1 && sharedLeft <= 0)) return false;
        for (Cell m : p.markers)
            if (markerCount_[IndexOf(m)] >= 2) return false;
        if (shares == 1) --sharedLeft;
        for (Cell m : p.markers) ++markerCount_[IndexOf(m)];
        planks_.push_back(p);
        return true;
    }

    // An upright plank whose only hole is at its top marker: it hangs still from its screw.
    bool TryHanging() {
        Cell top{rng_.Range(0, kCols), rng_.Range(2, kRows)};
        int k = rng_.Range(2, std::min(top.r, 4) + 1);
        Cell bottom{top.c, top.r - k};
        if (!OnGrid(bottom) || !Usable(top) || !Usable(bottom)) return false;
        Plank p = Make(bottom, top, std::nullopt);
        p.hanging = true;
        if (!Fits(p)) return false;
        for (const Plank& q : planks_) {
            for (Cell m : p.markers) {
                Lie l = LieOf(q, m);
                if (l != Lie::Clear) return false;
            }
            for (Cell m : q.markers)
                if (LieOf(p, m) != Lie::Clear) return false;
            float cross = std::fabs(p.dir.x * q.dir.y - p.dir.y * q.dir.x);
            if (cross < 0.5f && SegmentsClose(p, q)) return false;
        }
        for (Cell m : p.markers) ++markerCount_[IndexOf(m)];
        planks_.push_back(p);
        return true;
    }

    static bool SegmentsClose(const Plank& p, const Plank& q) {
        // Sample along p's centre line against q's wood.
        for (int i = 0; i <= 10; ++i) {
            float t = -1 + 0.2f * i;
            pf::Vec2 s = p.center + p.dir * (t * p.halfLength);
            if (q.Distance(s) < p.halfWidth + 0.35f) return true;
        }
        return false;
    }

    std::optional<LevelLayout> Holes() {
        // Each grid point: markers on it, planks over it, or unusable when some plank is half over it.
        struct Point {
            Cell cell;
            std::vector<int> markerOf, under;
            bool unclear = false;
        };
        std::vector<Point> points;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                Point pt{{c, r}, {}, {}, false};
                for (size_t i = 0; i < planks_.size(); ++i) {
                    Lie l = LieOf(planks_[i], pt.cell);
                    if (l == Lie::Marker) pt.markerOf.push_back(static_cast<int>(i));
                    if (l == Lie::Over) pt.under.push_back(static_cast<int>(i));
                    if (l == Lie::Unclear) pt.unclear = true;
                    // An empty hole shows either plainly beside the wood or with its centre under it.
                    float d = planks_[i].Distance(At(pt.cell));
                    if (l != Lie::Marker && d >= kUnderWood && d <= kBesideWood) pt.unclear = true;
                }
                points.push_back(pt);
            }
        enum Use { None, Screwed, Decoy, Parking, Covered, LockedEmpty };
        std::vector<Use> use(points.size(), None);
        std::vector<bool> blocked(points.size(), false);
        for (size_t i = 0; i < points.size(); ++i)
            if (!points[i].markerOf.empty()) use[i] = Screwed;
        // The foot of a hanging plank has no hole: nothing may ever pin it there.
        for (const Plank& pl : planks_)
            if (pl.hanging) {
                size_t i = static_cast<size_t>(IndexOf(pl.markers[0]));
                use[i] = None;
                blocked[i] = true;
            }
        // Decoys: middle markers of three-marker planks that share nothing.
        std::vector<size_t> middles;
        for (const Plank& pl : planks_)
            if (pl.markers.size() == 3) {
                size_t i = static_cast<size_t>(IndexOf(pl.markers[1]));
                if (points[i].markerOf.size() == 1) middles.push_back(i);
            }
        Shuffle(middles);
        for (int d = 0; d < p_.decoys && d < static_cast<int>(middles.size()); ++d) use[middles[d]] = Decoy;
        std::vector<size_t> clear, under;
        for (size_t i = 0; i < points.size(); ++i) {
            if (use[i] != None || blocked[i] || points[i].unclear || !Usable(points[i].cell)) continue;
            (points[i].under.empty() ? clear : under).push_back(i);
        }
        Shuffle(clear);
        Shuffle(under);
        auto take = [](std::vector<size_t>& from, int n, std::vector<Use>& use, Use u) {
            for (int k = 0; k < n; ++k) {
                if (from.empty()) return false;
                use[from.back()] = u;
                from.pop_back();
            }
            return true;
        };
        if (!take(clear, p_.parking, use, Parking) || !take(under, p_.covered, use, Covered))
            return std::nullopt;
        // Locked holes stand beside the wood: their lock is drawn over the planks.
        if (!take(clear, p_.lockedEmpty, use, LockedEmpty)) return std::nullopt;

        LevelLayout l;
        l.name = "generated";
        l.boardPosition = {0, kGenBoardY};
        l.boardSize = {kGenBoardWidth, kGenBoardHeight};
        for (size_t i = 0; i < planks_.size(); ++i) {
            const Plank& pl = planks_[i];
            PlankDef d;
            d.id = "p" + std::to_string(i + 1);
            d.position = pl.center;
            d.rotation = std::round(pl.angle * 10000.0f) / 10000.0f;
            d.size = {2 * pl.halfLength, 2 * pl.halfWidth};
            for (Cell m : pl.markers) {
                pf::Vec2 off = At(m) - pl.center;
                d.markers.push_back({off.x * pl.dir.x + off.y * pl.dir.y, 0});
            }
            l.planks.push_back(d);
        }
        // Holes numbered from the top left, row by row, so the file reads like the board.
        std::vector<size_t> order;
        for (size_t i = 0; i < points.size(); ++i)
            if (use[i] != None) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            Cell a = points[x].cell, b = points[y].cell;
            return a.r != b.r ? a.r > b.r : a.c < b.c;
        });
        std::vector<size_t> screwed;
        for (size_t i : order) {
            HoleDef h;
            h.id = "h" + std::to_string(l.holes.size() + 1);
            h.position = At(points[i].cell);
            h.locked = use[i] == LockedEmpty;
            if (use[i] == Screwed) {
                for (int pl : points[i].markerOf) h.pins.push_back(l.planks[pl].id);
                screwed.push_back(l.holes.size());
            }
            l.holes.push_back(h);
        }
        std::vector<size_t> lockable = screwed;
        Shuffle(lockable);
        if (static_cast<int>(lockable.size()) < p_.lockedScrewed) return std::nullopt;
        for (int k = 0; k < p_.lockedScrewed; ++k) l.holes[lockable[k]].locked = true;
        for (size_t h : screwed) {
            ScrewDef s;
            s.id = "s" + std::to_string(l.screws.size() + 1);
            s.hole = l.holes[h].id;
            l.screws.push_back(s);
        }
        if (p_.kind == PartKind::Cage) {
            l.hasDog = l.hasWinParticle = true;
            l.dogPosition = l.winParticlePosition = {0, kDogTop - 1.0f};
        }
        if (p_.kind == PartKind::Daily && !Colour(l)) return std::nullopt;
        return l;
    }

    // Daily: colours for the holes, and the screws' colours shuffled among them so that at least
    // `wrong` start in a hole of another colour (every colour still has a hole for each of its screws).
    bool Colour(LevelLayout& l) {
        std::vector<NutColor> palette{NutColor::White, NutColor::Blue,  NutColor::Green,
                                      NutColor::Red,   NutColor::Brown, NutColor::Purple};
        Shuffle(palette);
        size_t k = static_cast<size_t>(std::clamp(p_.colours, 2, 6));
        std::vector<size_t> idx(l.holes.size());
        std::iota(idx.begin(), idx.end(), 0);
        Shuffle(idx);
        for (size_t i = 0; i < idx.size(); ++i) l.holes[idx[i]].color = palette[i % k];
        std::vector<NutColor> colours;
        for (const ScrewDef& s : l.screws) colours.push_back(l.FindHole(s.hole)->color);
        for (int t = 0; t < 50; ++t) {
            Shuffle(colours);
            int wrong = 0;
            for (size_t i = 0; i < l.screws.size(); ++i)
                wrong += colours[i] != l.FindHole(l.screws[i].hole)->color;
            if (wrong >= p_.wrong) {
                for (size_t i = 0; i < l.screws.size(); ++i) l.screws[i].color = colours[i];
                return true;
            }
        }
        return false;
    }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[static_cast<size_t>(rng_.Range(0, static_cast<int>(i)))]);
    }

    const GenParams& p_;
    pf::Random rng_;
    std::vector<Plank> planks_;
    int markerCount_[kCols * kRows] = {};
};

}  // namespace

std::optional<LevelLayout> GenerateLayout(const GenParams& params, uint64_t seed) {
    return Generator(params, seed).Run();
}
