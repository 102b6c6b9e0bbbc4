// The key-value preference store: text values under text keys, kept in one file per user.
#pragma once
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
};

}  // namespace pf
