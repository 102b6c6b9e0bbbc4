// A fresh directory in the system's temporary folder for one test, removed with everything in it afterwards.
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pftest {

class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X in place, so it needs a writable string, which then holds
        // the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "plankfall-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // File names in the directory that start with `prefix`.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(path_)) {
            std::string n = e.path().filename().string();
            // True when the prefix is found at position 0; an empty prefix matches every name.
            if (n.rfind(prefix, 0) == 0) names.push_back(n);
        }
        // Directory order is unspecified, and tests compare the result with fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// A missing file gives an empty string, the same as an empty one.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the old contents entirely; the directory must already exist.
inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace pftest
