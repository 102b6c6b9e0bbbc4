// The search of a running part's board for the dead-end notice: does a line of moves still finish the
// part from the board as it stands, and which move starts a shortest one. The game does not search by
// itself: the program wires in the level checker's own search (Maker), so the game's answer is the
// checker's proof, made with the same pieces and physics. A search is worked a few boards a step, beside
// the frames (pf::Background(): on a worker, or in slices between frames without threads); each board is
// made and played aside from the running game.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "levels/LevelLayout.h"

struct PartAnswer {
    bool wayOut = false;   // a line of moves finishes the part from this board
    bool deadEnd = false;  // proven: every board reachable was searched and none finishes the part
    // Of a way out: the first move of a shortest line (object names of the running part) and its length.
    std::string screw, from, to;
    int moves = 0;
    int boards = 0;      // boards the search made and played
    double seconds = 0;  // processor time the search took, summed over its steps
    std::string reason;  // neither way out nor dead end: why not (the search stopped, a fault)
};

class PartSearch {
  public:
    virtual ~PartSearch() = default;
    // Works on for at most `boards` boards; true once answered.
    virtual bool Step(int boards) = 0;
    virtual const PartAnswer& answer() const = 0;

    // Makes the search of `board` (a part's board at rest as a layout: planks where they hang, screws in
    // their holes); the program sets it once at start-up. Empty: no search, no notice.
    using Factory =
        std::function<std::unique_ptr<PartSearch>(const LevelLayout& board, bool daily, bool cage)>;
    static Factory& Maker() {
        static Factory maker;
        return maker;
    }
};
