// Boards built from layout text and driven by taps at world points: with the real level flow and screen
// above them (BoardFixture) or alone under a recording host (BoardAlone).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Controller.h"
#include "board/Hole.h"
#include "board/LevelData.h"
#include "board/Screw.h"
#include "levels/GameManager.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelLayout.h"
#include "platform/scene/Engine.h"
#include "screens/UIManager.h"
#include "state/GameConstants.h"

// What the board asked of the game and of the screen, in order: the host of the board-alone fixture.
class RecordingBoardHost : public BoardGame, public BoardScreen {
  public:
    bool started = true;
    LevelData* level = nullptr;
    std::vector<std::string> calls;
    std::vector<std::string> tables[5] = {{"screw/0"}, {"board/0"}, {}, {}, {}};

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    bool IsGameStarted() const override { return started; }
    void FinishGame() override {
        calls.push_back("FinishGame");
        started = false;
    }
    void MediumHaptic() override { calls.push_back("MediumHaptic"); }
    LevelData* CurrentLevelData() const override { return level; }
    const std::vector<std::string>& Sprites(SpriteTable t) const override {
        return tables[static_cast<int>(t)];
    }
    void ShowTutorial(bool onScrew) override {
        calls.push_back(onScrew ? "ShowTutorial(screw)" : "ShowTutorial(hole)");
    }
    void HideTutorial() override { calls.push_back("HideTutorial"); }
    void ShowUnlockItemPanel(int index) override {
        calls.push_back("ShowUnlockItemPanel(" + std::to_string(index) + ")");
    }
    void ActiveUndoBtn() override { calls.push_back("ActiveUndoBtn"); }
    void DeActiveUndoBtn() override { calls.push_back("DeActiveUndoBtn"); }
};

// The scene, the controller and the helpers that drive a board by taps at world points.
class BoardScene : public ::testing::Test {
  protected:
    BoardScene() {
        GameConstants::ResetRunFlags();
        GameConstants::ResetInstance();
        engine.services().trace->SetRecording(true);
        auto& ctlObj = engine.CreateObject("Controller");
        controller = &ctlObj.AddComponent<Controller>();
        auto& fx = engine.CreateObject("HitParticle");
        controller->hitParticle = &fx.AddComponent<pf::ParticleSystem>("hit");
    }
    ~BoardScene() override { GameConstants::ResetRunFlags(); }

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
    LevelLayout layout;
};

// A gameplay scene with a running level part built from layout text: the board with the real level flow
// and screen controller above it, for the operations that start there (boosters, skins).
class BoardFixture : public BoardScene {
  protected:
    BoardFixture() {
        ui = &engine.CreateObject("UIManager").AddComponent<UIManager>();
        gm = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        controller->game = gm;
        controller->screen = ui;
        gm->screen = ui;
        Frames(1);  // the screen start runs before a part is played
    }

    void Play(const std::string& json) {
        layout = ParseLevel(json, "test.json");
        gm->PlayLayout(layout);
        Frames(3);  // two physics steps: the holes have seen the planks over them
        engine.services().trace->ClearRecorded();
    }

    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

// The board alone: a copy of a layout played under a recording host instead of the level flow and the
// screen, so a test sees exactly what the board asked of them.
class BoardAlone : public BoardScene {
  protected:
    BoardAlone() {
        controller->game = &host;
        controller->screen = &host;
    }

    void Play(const std::string& json) {
        layout = ParseLevel(json, "test.json");
        pf::GameObject& part = InstantiateLevel(engine, layout);
        part.SetActive(true);
        host.level = part.GetComponent<LevelData>();
        controller->SetTriggerArea(layout.triggerCenter, layout.triggerSize);
        controller->Init();
        Frames(3);  // two physics steps: the holes have seen the planks over them
        engine.services().trace->ClearRecorded();
        host.calls.clear();
    }

    RecordingBoardHost host;
};

// One plank pinned at both ends by s1 (h1) and s2 (h2); two empty holes low on the board.
inline const char* kTwoScrews = R"({
  "planks": [{"id": "p1", "position": [0, 1], "size": [3, 0.6], "markers": [[-1.2, 0], [1.2, 0]]}],
  "holes": [{"id": "h1", "position": [-1.2, 1], "pins": ["p1"]}, {"id": "h2", "position": [1.2, 1], "pins": ["p1"]},
            {"id": "h3", "position": [-1.5, -3]}, {"id": "h4", "position": [1.5, -3]}],
  "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]
})";
