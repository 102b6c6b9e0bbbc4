#include "platform/core/JsonLimits.h"

#include <array>
#include <cstring>

namespace pf {

namespace {

// The length of the UTF-8 sequence at `p` (`left` bytes remain), 0 when it is none: a stray continuation
// byte, an overlong form, a surrogate, a code point past U+10FFFF or a cut-off sequence.
size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
    const unsigned char c = p[0];
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (left < len || p[1] < lo || p[1] > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if ((p[k] & 0xC0) != 0x80) return 0;
    return len;
}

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

namespace {

// For each byte: 0 when it is written as it is, 'u' when as \u00XX, 'x' when it starts a UTF-8
// sequence of more than one byte (or is no UTF-8), else the letter after the backslash of its escape.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> e{};
    for (int c = 0; c < 0x20; ++c) e[c] = 'u';
    for (int c = 0x80; c < 0x100; ++c) e[c] = 'x';
    e['\b'] = 'b';
    e['\t'] = 't';
    e['\n'] = 'n';
    e['\f'] = 'f';
    e['\r'] = 'r';
    e['"'] = '"';
    e['\\'] = '\\';
    return e;
}();

}  // namespace

bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        size_t len = Utf8SequenceLength(p + i, text.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

bool AppendJsonString(std::string& out, std::string_view text) {
    const size_t start = out.size();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    out.push_back('"');
    size_t plain = 0;  // start of the run of bytes written as they are, not yet appended
    for (size_t i = 0; i < n;) {
        const char e = kEscapes[p[i]];
        if (!e) {
            ++i;
        } else if (e == 'x') {
            size_t len = Utf8SequenceLength(p + i, n - i);
            if (len == 0) {
                out.resize(start);
                return false;
            }
            i += len;
        } else {
            out.append(text.data() + plain, i - plain);
            if (e == 'u') {
                static constexpr char kHex[] = "0123456789abcdef";
                const char u[] = {'\\', 'u', '0', '0', kHex[p[i] >> 4], kHex[p[i] & 0xF]};
                out.append(u, sizeof u);
            } else {
                const char two[] = {'\\', e};
                out.append(two, sizeof two);
            }
            plain = ++i;
        }
    }
    out.append(text.data() + plain, n - plain);
    out.push_back('"');
    return true;
}

}  // namespace pf
