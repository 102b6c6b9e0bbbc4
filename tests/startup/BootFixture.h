// A fresh program in a test: every static back to program start, the three screens registered, the
// stand-in device online with 4 GB, the trace recorded. Frames of exactly 1/60 s.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Screens.h"
#include "platform/device/StandInDevice.h"
#include "platform/scene/Engine.h"
#include "platform/services/StandInAdNetworkSdk.h"
#include "platform/services/StandInResourceCache.h"
#include "startup/RunReset.h"
#include "state/GameConstants.h"
#include "tests/platform/storage/LogCapture.h"

// Gives each test an engine that starts from reset statics and moves only when the test says so,
// which keeps the timing exact. The constructor resets the statics before it builds the engine,
// then turns on trace recording and the network and registers the screens; no screen is loaded
// until Boot. Frames and Seconds advance the engine, and the tests then read back the order and
// times of events from the recorded trace.
class BootFixture : public ::testing::Test {
  protected:
    BootFixture() {
        ResetRunStatics();
        engine = std::make_unique<pf::Engine>();
        engine->services().trace->SetRecording(true);
        device().networkOverride = 1;
        RegisterGameScreens(*engine);
    }
    ~BootFixture() override {
        // The engine is destroyed before the reset, so its objects do not outlive the state of
        // their run.
        engine.reset();
        ResetRunStatics();
    }

    pf::StandInDevice& device() { return dynamic_cast<pf::StandInDevice&>(*engine->services().device); }
    pf::StandInAdNetworkSdk& adNetwork() {
        return dynamic_cast<pf::StandInAdNetworkSdk&>(*engine->services().adNetwork);
    }
    pf::StandInResourceCache& resources() {
        return dynamic_cast<pf::StandInResourceCache&>(*engine->services().resources);
    }

    void Boot() { engine->LoadScreenNow(kBootScreen); }
    void Frames(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine->Frame(seconds);
    }
    // The added half rounds to the nearest whole frame: 0.25 s gives 15 frames and 6.5 s gives
    // 390.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    double Now() { return engine->clock().time(); }

    std::vector<nlohmann::json> Events(const std::string& ev) {
        std::vector<nlohmann::json> out;
        for (auto& l : engine->services().trace->Recorded())
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
    // The start-up steps reported so far, in order.
    std::vector<std::string> BootSteps() {
        std::vector<std::string> out;
        for (auto& l : Events("boot")) out.push_back(l["step"]);
        return out;
    }
    int CountSteps(const std::string& step) {
        int n = 0;
        for (auto& s : BootSteps()) n += s == step;
        return n;
    }

    // Declared before engine, so it is destroyed after it.
    pftest::LogCapture logs;
    std::unique_ptr<pf::Engine> engine;
};
