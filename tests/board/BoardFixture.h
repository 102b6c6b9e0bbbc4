// A gameplay scene with a running level part built from layout text, driven by taps at world points.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "levels/GameManager.h"
#include "levels/LevelLayout.h"
#include "platform/scene/Engine.h"
#include "screens/UIManager.h"
#include "state/GameConstants.h"

class BoardFixture : public ::testing::Test {
  protected:
    BoardFixture() {
        GameConstants::ResetRunFlags();
        GameConstants::ResetInstance();
        engine.services().trace->SetRecording(true);
        auto& ctlObj = engine.CreateObject("Controller");
        controller = &ctlObj.AddComponent<Controller>();
        auto& fx = engine.CreateObject("HitParticle");
        controller->hitParticle = &fx.AddComponent<pf::ParticleSystem>("hit");
        ui = &engine.CreateObject("UIManager").AddComponent<UIManager>();
        gm = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        Frames(1);  // the screen start runs before a part is played
    }
    ~BoardFixture() override { GameConstants::ResetRunFlags(); }

    void Play(const std::string& json) {
        layout = ParseLevel(json, "test.json");
        gm->PlayLayout(layout);
        Frames(3);  // two physics steps: the holes have seen the planks over them
        engine.services().trace->ClearRecorded();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    void TapWorld(float x, float y) {
        engine.input().PushTap(engine.input().camera().WorldToScreen({x, y, 0}));
        Frames(1);
    }
    pf::GameObject& Obj(const std::string& name) {
        pf::GameObject* o = engine.Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    Hole& HoleNamed(const std::string& id) { return *Obj("Hole_" + id).GetComponent<Hole>(); }
    Screw& ScrewNamed(const std::string& id) { return *Obj("Screw_" + id).GetComponent<Screw>(); }
    pf::GameObject& Plank(const std::string& id) { return Obj("Plank_" + id); }
    void TapHole(const std::string& id) {
        auto p = HoleNamed(id).gameObject().position();
        TapWorld(p.x, p.y);
    }
    void TapScrew(const std::string& id) {
        auto p = ScrewNamed(id).gameObject().position();
        TapWorld(p.x, p.y);
    }
    int Count(const std::string& ev) {
        int n = 0;
        for (auto& l : engine.services().trace->Recorded())
            if (l["ev"] == ev) ++n;
        return n;
    }

    pf::Engine engine;
    Controller* controller = nullptr;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
    LevelLayout layout;
};

// One plank pinned at both ends by s1 (h1) and s2 (h2); two empty holes low on the board.
inline const char* kTwoScrews = R"({
  "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
  "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 1], "pins": ["p1"]},
            {"id": "h3", "position": [-1.5, -3]}, {"id": "h4", "position": [1.5, -3]}],
  "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]
})";
