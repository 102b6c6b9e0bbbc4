// Probe for the layer check: a folder the table has no row for.
#pragma once
#include "platform/core/Log.h"
