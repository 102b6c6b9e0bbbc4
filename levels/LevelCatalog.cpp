#include "levels/LevelCatalog.h"

#include <filesystem>
#include <future>
#include <mutex>

#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace {
std::future<LevelCatalog>& Pending() {
    static std::future<LevelCatalog> pending;
    return pending;
}
LevelCatalog& Installed() {
    static LevelCatalog catalog;
    return catalog;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The layout loaded last, kept so that a part played again (a retry) does not read its file again.
struct LastLoaded {
    std::mutex mutex;
    std::shared_ptr<const void> file;
    std::shared_ptr<const LevelLayout> layout;
};
LastLoaded& Last() {
    static LastLoaded last;
    return last;
}
}  // namespace

struct LevelRef::FileRef {
    std::string path;
    uint64_t digest = 0;
};

LevelRef LevelRef::File(std::string path, uint64_t digest) {
    LevelRef ref;
    ref.file_ = std::make_shared<const FileRef>(FileRef{std::move(path), digest});
    return ref;
}

uint64_t LevelRef::Digest(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::shared_ptr<const LevelLayout> LevelRef::Load() const {
    if (!file_) return layout_;
    LastLoaded& last = Last();
    {
        std::lock_guard lock(last.mutex);
        if (last.file == file_) return last.layout;
    }
    std::shared_ptr<const LevelLayout> layout;
    try {
        std::string text = ReadLevelText(file_->path);
        if (Digest(text) != file_->digest)
            throw LevelError(FileName(file_->path) + ": changed since it was checked at start");
        layout = std::make_shared<const LevelLayout>(ParseLevel(text, FileName(file_->path)));
    } catch (const LevelError& e) {
        pf::Log::Error(std::string("Level layout no longer loads: ") + e.what());
        return nullptr;
    }
    std::lock_guard lock(last.mutex);
    last.file = file_;
    last.layout = layout;
    return layout;
}

LevelCatalog LevelCatalog::LoadFrom(const std::string& dir) {
    LevelCatalog c;
    auto folder = [&](const char* name) {
        std::vector<Layout> refs;
        // Absolute, so that a file is found again whatever the working folder is by then.
        const std::filesystem::path given = std::filesystem::path(dir) / name;
        std::error_code ec;
        std::string path = std::filesystem::absolute(given, ec).string();
        if (ec) path = given.string();
        if (!std::filesystem::is_directory(path)) return refs;
        for (const std::string& file : LevelFolderFiles(path)) {
            std::string text = ReadLevelText(file);
            ParseLevel(text, FileName(file));  // the check; the layout itself is made again when played
            refs.push_back(LevelRef::File(file, LevelRef::Digest(text)));
        }
        return refs;
    };
    c.easyParts = folder("easy");
    c.hardParts = folder("hard");
    c.cageLevel = folder("cage");
    c.dailyLevel = folder("daily");
    return c;
}

LevelCatalog& LevelCatalog::Current() {
    if (Pending().valid()) {
        std::string error;
        if (!FinishBackgroundLoad(error)) pf::Log::Error("Level content refused: " + error);
    }
    return Installed();
}

void LevelCatalog::LoadInBackground(const std::string& levelsDir) {
    Pending() = pf::RunInBackground([levelsDir] { return LoadFrom(levelsDir); });
}

bool LevelCatalog::BackgroundLoadReady() {
    return !Pending().valid() || Pending().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool LevelCatalog::FinishBackgroundLoad(std::string& error) {
    if (!Pending().valid()) return true;
    try {
        Installed() = Pending().get();
    } catch (const LevelError& e) {
        error = e.what();
        Installed() = LevelCatalog();
        return false;
    }
    return true;
}
