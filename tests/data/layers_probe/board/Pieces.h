// Probe for the layer check: a known upward include of the table is let through.
#pragma once
#include "levels/GameManager.h"
#include "screens/UIManager.h"
