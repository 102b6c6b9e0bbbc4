// Guarded JSON parsing for outside input: size and nesting are checked before anything is built.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace pf {

struct JsonLimits {
    size_t maxBytes = 1 << 20;
    int maxDepth = 32;
};

// Parses text into json, or returns nullopt with a message in error (naming the byte offset where it can).
std::optional<nlohmann::json> ParseJsonGuarded(const std::string& text, std::string& error,
                                               JsonLimits limits = {});

}  // namespace pf
