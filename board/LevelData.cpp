/*
 * Applies the selected board sprite when the layout is enabled and plays the win particle,
 * skipping either if its pointer is null.
 */
#include "board/LevelData.h"

#include "board/SpriteTables.h"
#include "state/GameConstants.h"

void LevelData::OnEnable() {
    if (!board) return;
    if (auto sprite = SpriteTables::Board(GameConstants::Instance().selectedBoard)) board->sprite = *sprite;
}

void LevelData::PlayParticle() {
    if (winParticle) winParticle->Play();
}
