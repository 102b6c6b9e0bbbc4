/*
 * Checks the level files and keeps a reference to each, a path with a digest, instead of the
 * parsed layout; LevelRef::Load reads and parses the file again when it is played. CatalogLoader
 * works in small steps, which LoadFrom runs in a loop and LoadInBackground hands to RunInSlices. A
 * background result waits in Pending until FinishBackgroundLoad, called directly or through
 * Current, moves it to Installed.
 */
#include "levels/LevelCatalog.h"

#include <filesystem>
#include <mutex>

#include "platform/core/Background.h"
#include "platform/core/Log.h"

namespace {
pf::Pending<LevelCatalog>& Pending() {
    static pf::Pending<LevelCatalog> pending;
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
    // Guards the two pointers below as a pair, so a reader cannot match one file and get another's
    // layout.
    std::mutex mutex;
    // Compared by address. Holding a share keeps the FileRef alive, so its address cannot be
    // reused by a different file and match wrongly.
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
    // Copies of a LevelRef share this object, so they all match the same entry in Last.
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
        // Held for the lookup only; reading and parsing run unlocked. Two threads may then load
        // the same file at once, and the later one's layout stays in the cache.
        std::lock_guard lock(last.mutex);
        if (last.file == file_) return last.layout;
    }
    std::shared_ptr<const LevelLayout> layout;
    try {
        std::string text = ReadLevelText(file_->path);
        // Compared before parsing, so a file altered since the check is refused even if it would
        // still parse. A failure leaves the cached layout untouched.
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

namespace {

// Reads and checks the catalog one step at a time: a folder's listing, then each of its files.
class CatalogLoader {
  public:
    explicit CatalogLoader(std::string dir) : dir_(std::move(dir)) {}
    // One step; true once every folder is read. Throws LevelError naming the first bad file.
    bool Step() {
        // Needed for a call after the end, where folder_ would index past the name and list
        // tables.
        if (folder_ == kFolders) return true;
        if (!listed_) {
            List();
        } else if (next_ < files_.size()) {
            const std::string& file = files_[next_++];
            std::string text = ReadLevelText(file);
            ParseLevel(text, FileName(file));  // the check; the layout itself is made again when played
            Refs().push_back(LevelRef::File(file, LevelRef::Digest(text)));
        }
        // Tested in the same step as the work, so a folder without files is done as soon as it is
        // listed. Two easy files and three empty folders take six steps: three for easy, then one
        // for each other folder.
        if (listed_ && next_ == files_.size()) {
            ++folder_;
            listed_ = false;
        }
        return folder_ == kFolders;
    }
    LevelCatalog Take() { return std::move(catalog_); }

  private:
    static constexpr size_t kFolders = 4;
    static constexpr const char* kNames[kFolders] = {"easy", "hard", "cage", "daily"};
    std::vector<LevelRef>& Refs() {
        // Must keep the order of kNames, since folder_ indexes both.
        std::vector<LevelRef>* lists[kFolders] = {&catalog_.easyParts, &catalog_.hardParts,
                                                  &catalog_.cageLevel, &catalog_.dailyLevel};
        return *lists[folder_];
    }
    void List() {
        listed_ = true;
        next_ = 0;
        files_.clear();
        // Absolute, so that a file is found again whatever the working folder is by then.
        const std::filesystem::path given = std::filesystem::path(dir_) / kNames[folder_];
        std::error_code ec;
        std::string path = std::filesystem::absolute(given, ec).string();
        if (ec) path = given.string();
        // A missing folder gives an empty list and no error.
        if (std::filesystem::is_directory(path)) files_ = LevelFolderFiles(path);
    }

    std::string dir_;
    LevelCatalog catalog_;
    size_t folder_ = 0, next_ = 0;
    bool listed_ = false;
    std::vector<std::string> files_;
};

}  // namespace

LevelCatalog LevelCatalog::LoadFrom(const std::string& dir) {
    CatalogLoader loader(dir);
    while (!loader.Step()) {
    }
    return loader.Take();
}

LevelCatalog& LevelCatalog::Current() {
    if (Pending().valid()) {
        std::string error;
        if (!FinishBackgroundLoad(error)) pf::Log::Error("Level content refused: " + error);
    }
    return Installed();
}

void LevelCatalog::LoadInBackground(const std::string& levelsDir) {
    // Shared by both callbacks, so that Take hands over the catalog that Step filled.
    auto loader = std::make_shared<CatalogLoader>(levelsDir);
    Pending() = pf::RunInSlices<LevelCatalog>([loader] { return loader->Step(); },
                                              [loader] { return loader->Take(); });
}

bool LevelCatalog::BackgroundLoadReady() {
    return !Pending().valid() || Pending().ready();
}

bool LevelCatalog::FinishBackgroundLoad(std::string& error) {
    if (!Pending().valid()) return true;
    try {
        Installed() = Pending().get();
    } catch (const LevelError& e) {
        error = e.what();
        // A refused load leaves an empty catalog in place of whatever was installed before, so
        // lookups find no level instead of an old one.
        Installed() = LevelCatalog();
        return false;
    }
    return true;
}
