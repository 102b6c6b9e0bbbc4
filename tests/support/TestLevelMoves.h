// The taps that solve level 1 of the test assets (tests/data/assets) in a headless script, from the menu
// once Play is clicked: the easy part's one screw into the low hole, then, after the part-won panel and
// the 2 s hard-part notice, both screws of the hard part down. Ends with the level's won panel open.
#pragma once

namespace pftest {

inline constexpr const char* kSolveTestLevelOne = R"(tapw 0 1
tapw 1.5 -2.5
wait 6
wait 2.2
tapw -1.2 1
tapw -1.5 -2.5
wait 0.5
tapw 1.2 1
tapw 1.5 -2.5
wait 4
)";

}  // namespace pftest
