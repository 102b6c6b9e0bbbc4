#include "platform/core/JsonLimits.h"

namespace pf {

namespace {
// Measures bracket depth outside strings without building anything.
bool DepthWithin(const std::string& text, int maxDepth, size_t& where) {
    int depth = 0;
    bool inString = false, escape = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}
}  // namespace

std::optional<nlohmann::json> ParseJsonGuarded(const std::string& text, std::string& error,
                                               JsonLimits limits) {
    if (text.size() > limits.maxBytes) {
        error =
            "too large: " + std::to_string(text.size()) + " bytes, limit " + std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    size_t where = 0;
    if (!DepthWithin(text, limits.maxDepth, where)) {
        error = "nested deeper than " + std::to_string(limits.maxDepth) + " at byte " + std::to_string(where);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax errors: a number too large for a double is an out_of_range.
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace pf
