// Preference store kept in memory only (the default until the app installs the file store).
#pragma once
#include <map>

#include "platform/storage/Preferences.h"

namespace pf {

class MemoryPreferences : public IPreferences {
  public:
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    std::string GetString(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    bool SetString(const std::string& key, const std::string& value) override {
        values_[key] = value;
        return true;
    }
    void DeleteKey(const std::string& key) override { values_.erase(key); }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace pf
