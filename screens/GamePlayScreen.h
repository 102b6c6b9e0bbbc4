// Builds the gameplay screen: the level flow, the board controller with its trigger area and hit
// particle, and (as they are added) the UI panels, wired as the screen layout.
#pragma once

namespace pf {
class Engine;
}

void BuildGamePlayScreen(pf::Engine& engine);
