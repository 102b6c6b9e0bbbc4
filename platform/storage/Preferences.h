// The key-value preference store: text values under text keys, kept in one file per user.
#pragma once
#include <optional>
#include <string>

namespace pf {

class IPreferences {
  public:
    virtual ~IPreferences() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    // "" for a missing key.
    virtual std::string GetString(const std::string& key) const = 0;
    // Stores the value and makes it durable before returning; false (and a log line) when it could not.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // A key the store found at start with a value that is not text (a number, an object...): that value
    // as JSON text. The key itself is missing (HasKey is false) until it is set again.
    virtual std::optional<std::string> Refused(const std::string&) const { return std::nullopt; }
    // The value of `key` in the store's earlier copy (the backup of the file it was loaded from), read
    // now; nullopt when there is no such copy or it holds no text under that key. Read it before the
    // first write, which replaces that copy.
    virtual std::optional<std::string> EarlierValue(const std::string&) const { return std::nullopt; }
};

}  // namespace pf
