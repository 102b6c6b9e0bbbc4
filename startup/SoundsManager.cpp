/*
 * Checks the record's Sound and Music settings at each request to play.
 */
#include "startup/SoundsManager.h"

#include "state/GameConstants.h"

void SoundsManager::Start() {
    if (GameConstants::Instance().Music)
        StartBgMusic();
    else
        StopBgMusic();
}

void SoundsManager::PlayOneShot(const std::string& clip) {
    if (GameConstants::Instance().Sound) engine().services().audio->PlayOneShot(clip);
}

// With Music off this stops the music, so calling it after a settings change applies either state.
void SoundsManager::StartBgMusic() {
    if (GameConstants::Instance().Music)
        engine().services().audio->PlayMusic(bgMusic, true);
    else
        StopBgMusic();
}

void SoundsManager::StopBgMusic() {
    engine().services().audio->StopMusic();
}
