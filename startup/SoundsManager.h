// The one long-lived audio service: plays one-shot clips while Sound is on and runs the looping music
// while Music is on. Survives screen loads.
#pragma once
#include <string>

#include "state/GenericSingletonClass.h"

class SoundsManager : public GenericSingletonClass<SoundsManager> {
  public:
    static const char* ClassName() { return "SoundsManager"; }

    std::string bgMusic = "music";
    std::string winClip = "winClip", partWinClip = "partWinClip", failClip = "failClip",
                screwClip = "screwClip", unScrewClip = "unScrewClip", undoClip = "undoClip",
                clickClip = "clickClip", rewardCollect = "rewardCollect", rewardExchange = "rewardExchange";

    void Start() override;
    void PlayOneShot(const std::string& clip);
    void StartBgMusic();
    void StopBgMusic();
};
