// Guarded JSON parsing for outside input: size and nesting are checked before anything is built.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

struct JsonLimits {
    size_t maxBytes = 1 << 20;
    int maxDepth = 32;
};

// Parses text into json, or returns nullopt with a message in error (naming the byte offset where it can).
std::optional<nlohmann::json> ParseJsonGuarded(const std::string& text, std::string& error,
                                               JsonLimits limits = {});

// JSON text of a value that never throws: bytes of its strings that are not UTF-8 (a player's file name,
// a hostile file quoted in a log line) come out as U+FFFD instead of stopping the writer.
template <class Json>
std::string JsonText(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Whether `text` is UTF-8 throughout (no stray, overlong, surrogate or cut-off sequence), as JSON text
// must be.
bool IsUtf8(std::string_view text);

// Appends `text` as a JSON string, quotes included, byte for byte as dump() writes it with ensure_ascii
// off, without building a json value. False, and `out` as it was, when `text` is not UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

}  // namespace pf
