/*
 * Builds a bare engine and steps it through one frame.
 */
#include <gtest/gtest.h>
#include "platform/scene/Engine.h"
TEST(Smoke, EngineRuns) { pf::Engine e; e.Frame(1.0 / 60); }
