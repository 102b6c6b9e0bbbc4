// Small layouts for the level checker's tests, as JSON the tests edit case by case.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "levels/LevelLayout.h"

namespace checker_test {

// One plank pinned at both ends (h1, h2) and two spare holes below it: two moves.
inline nlohmann::json OnePlank() {
    return nlohmann::json::parse(R"({
      "levelTime": 60,
      "planks": [{"id": "p1", "position": [0, 0.9], "size": [3.4, 0.6], "markers": [[-1.4, 0], [1.4, 0]]}],
      "holes": [{"id": "h1", "position": [-1.4, 0.9], "pins": ["p1"]},
                {"id": "h2", "position": [1.4, 0.9], "pins": ["p1"]},
                {"id": "h3", "position": [-1.4, -1.2]},
                {"id": "h4", "position": [1.4, -1.2]}],
      "screws": [{"id": "s1", "hole": "h1"}, {"id": "s2", "hole": "h2"}]
    })");
}

inline LevelLayout Parse(const nlohmann::json& j) {
    return ParseLevel(j.dump(), "case.json");
}

inline std::string Data(const std::string& name) {
    // Appended step by step: GCC 12 warns (falsely) about the temporary of a chained operator+ here.
    std::string path = PLANKFALL_TEST_DATA;
    path += "/levels/";
    path += name;
    return path;
}

}  // namespace checker_test
