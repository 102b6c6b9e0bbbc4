// Probe for the layer check: a known upward include of the table is let through.
#pragma once
#include "screens/UIManager.h"
