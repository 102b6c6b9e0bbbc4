// The game's search of a running part's board (PartSearch), done by the level checker's search: the
// board is played aside from the running game, a few boards per step, with the checker's own moves,
// pieces and physics, so the game claims a dead end only where the checker would prove the part
// unsolvable from that board.
#pragma once

// Makes PartSearch::Maker() make such searches.
void InstallCheckerPartSearch();
