// `plankfall-levels show FILE --png OUT [--solution]`: draws a layout as the game draws it (the game's
// own level build, draw list and screenshot path), with the id of every hole and plank written on it and,
// with --solution, the checker's moves numbered at the holes they fill and listed above the board.
#pragma once

int ShowCommand(int argc, char** argv, int first);
