// A level part as data, read from a layout file (see docs/levels.md): planks with their hole markers,
// holes with their lock, colour and the planks they pin when the layout is made, screws in holes, the
// part's time, the optional dog, win particle and board sprite, and the controller's trigger area.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/NutColor.h"
#include "platform/core/Math.h"

struct PlankDef {
    std::string id;
    pf::Vec2 position;
    float rotation = 0;             // degrees
    pf::Vec2 size{3, 0.6f};         // box: full width and height
    std::vector<pf::Vec2> polygon;  // optional convex outline (local), replaces the box collider
    std::vector<pf::Vec2> markers;  // local positions of the hole markers
};

struct HoleDef {
    std::string id;
    pf::Vec2 position;
    bool locked = false;
    NutColor color = NutColor::White;
    std::vector<std::string> pins;  // plank ids pinned by hinge joints when the layout is made
};

struct ScrewDef {
    std::string id;
    std::string hole;
    NutColor color = NutColor::White;
    pf::Vec3 zOffset{0, 0, -0.1f};
};

struct LevelLayout {
    std::string name;  // file name (for messages)
    int levelTime = 180;
    std::optional<std::string> boardSprite = "board/0";
    pf::Vec2 boardPosition{0, 0.4f};
    pf::Vec2 boardSize{5.4f, 7.4f};
    pf::Vec2 triggerCenter{0, -20};
    pf::Vec2 triggerSize{60, 20};
    bool hasDog = false;
    pf::Vec2 dogPosition{0, -2.6f};
    bool hasWinParticle = false;
    pf::Vec2 winParticlePosition{0, 0};
    std::vector<PlankDef> planks;
    std::vector<HoleDef> holes;
    std::vector<ScrewDef> screws;

    const PlankDef* FindPlank(const std::string& id) const;
    const HoleDef* FindHole(const std::string& id) const;
};

// A refused layout: the message names the file and the place, e.g.
// "level_03.json: screws[2].hole: unknown hole \"h9\"".
struct LevelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses and checks a layout; throws LevelError naming `sourceName` and the place.
LevelLayout ParseLevel(const std::string& text, const std::string& sourceName);
// The bytes of a layout file (at most the size a layout may have); throws LevelError.
std::string ReadLevelText(const std::string& path);
// Reads a layout file; throws LevelError.
LevelLayout LoadLevelFile(const std::string& path);
// The layout files (*.json) of a folder, in name order; throws LevelError when it cannot be listed.
std::vector<std::string> LevelFolderFiles(const std::string& dir);
