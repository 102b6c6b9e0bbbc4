// Synthesised sound: the nine effect clips of the sound service and the music loop, as 16-bit PCM made
// from oscillators, noise and envelopes (no recorded samples). Deterministic; pure C++.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Pcm.h"

namespace pf::art {

// winClip, partWinClip, failClip, screwClip, unScrewClip, undoClip, clickClip, rewardCollect,
// rewardExchange.
const std::vector<std::string>& EffectClipNames();
// The name of the music loop.
inline const char* kMusicClip = "music";

bool IsKnownClip(const std::string& name);
// One of the effect clips or the music loop (which loops seamlessly: its end runs into its start).
// Unknown names give an empty clip.
Pcm MakeClip(const std::string& name);

}  // namespace pf::art
