// JSON form of the state record and its list elements. Writing uses ordered_json so members come out in
// declaration order; reading keeps the default of every member the text lacks, ignores members the
// record does not declare, and throws nlohmann::json::type_error naming the member when one has the
// wrong type (or an int does not fit in 32 bits).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/GameConstants.h"

void to_json(nlohmann::ordered_json& j, const StoreItem& item);
void to_json(nlohmann::ordered_json& j, const Challenge& challenge);
void to_json(nlohmann::ordered_json& j, const GameConstants& record);

void from_json(const nlohmann::json& j, StoreItem& item);
void from_json(const nlohmann::json& j, Challenge& challenge);
void from_json(const nlohmann::json& j, GameConstants& record);
void from_json(const nlohmann::ordered_json& j, StoreItem& item);
void from_json(const nlohmann::ordered_json& j, Challenge& challenge);
void from_json(const nlohmann::ordered_json& j, GameConstants& record);

// Limits for a saved record: far above any real record, low enough that a hostile text is refused
// before anything is built.
inline constexpr size_t kMaxGameConstantsBytes = 1 << 20;
inline constexpr int kMaxGameConstantsDepth = 8;

// The record as saved: indented JSON, members in declaration order; without the indent when indented it
// would be over kMaxGameConstantsBytes, so the loader never refuses what was saved for being too large.
std::string GameConstantsToText(const GameConstants& record);

// Parses a saved record (size and depth checked first). Returns false, leaves `out` untouched and says why
// in `error` when the text is no record at all (not JSON, not an object, too large or too deep).
// With `skipped`, a member that cannot be read (wrong type, an int outside 32 bits, a level number below
// 1) keeps its default as a missing member does, and each such member's problem is listed there;
// without it, any such member makes the whole text refused. `skippedNames` gets the names of those
// members (the top-level member a nested problem lies in).
bool GameConstantsFromText(const std::string& text, GameConstants& out, std::string& error,
                           std::vector<std::string>* skipped = nullptr,
                           std::vector<std::string>* skippedNames = nullptr);
