// The preference store on disk: one JSON object of key -> text in a data directory, held in memory and
// rewritten whole on every change. A write is atomic and durable (temp file, fsync, rename, fsync of the
// directory) and keeps the previous file as a backup; a file that cannot be read at start is moved
// aside, logged, and the backup is used. Main thread only; one instance per directory.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/JsonLimits.h"
#include "platform/storage/Preferences.h"

namespace pf {

// The system calls a write depends on for durability; a test replaces one to make it fail.
class FileCalls {
  public:
    virtual ~FileCalls() = default;
    virtual int Fsync(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
    // Swaps the files of two names in one step; -1 with EINVAL or ENOSYS where that cannot be done.
    virtual int Exchange(const char* a, const char* b);
};

struct FilePreferencesOptions {
    std::string fileName = "prefs.json";
    // The file holds one flat object; anything deeper or larger was not written by us.
    JsonLimits limits{16u << 20, 4};
    FileCalls* calls = nullptr;  // null: the real system calls
};

class FilePreferences : public IPreferences {
  public:
    // Where the values at start came from.
    enum class Source { Nothing, Main, Backup };

    // Creates the directory if needed and loads the file (or its backup).
    explicit FilePreferences(std::filesystem::path dataDir, FilePreferencesOptions options = {});

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    // A failed write keeps the value in memory (the next write carries it) and returns false; a value
    // that cannot be written at all (file over the size limit) is refused and not kept.
    bool SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    std::optional<std::string> Refused(const std::string& key) const override;
    // The backup file's value, when the values came from the main file (the backup is then an older
    // file); a backup that cannot be read is left where it is.
    std::optional<std::string> EarlierValue(const std::string& key) const override;

    const std::filesystem::path& mainPath() const { return main_; }
    const std::filesystem::path& backupPath() const { return backup_; }
    Source loadedFrom() const { return source_; }

  private:
    enum class ReadResult { Missing, Good, Partial, Bad };  // Partial: some values were not text
    // `refused` gets each value that is not text, as JSON text.
    ReadResult ReadFile(const std::filesystem::path& path, std::map<std::string, std::string>& out,
                        std::string& text, std::string& error,
                        std::map<std::string, std::string>* refused = nullptr) const;
    void Load();
    void MoveAside(const std::filesystem::path& path, const std::string& why) const;
    void CopyAside(const std::filesystem::path& path, const std::string& bytes, const std::string& why) const;
    std::optional<std::string> Encode() const;
    bool Commit(std::string text);
    bool RotateIntoPlace();
    bool RefreshBackup();
    // Creates `temp` anew with `bytes` and fsyncs it; `target` is the file it is meant to replace.
    bool WriteFile(const std::filesystem::path& temp, const std::string& bytes,
                   const std::filesystem::path& target);
    bool MoveIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target);
    bool SyncDirectory();

    std::filesystem::path dir_, main_, backup_, temp_, backupTemp_;
    FilePreferencesOptions options_;
    FileCalls* calls_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::string> refused_;  // values found at start that are not text, as JSON
    std::string onDisk_;  // the main file's bytes as last read or written; "" when there is none
    Source source_ = Source::Nothing;
    // The backup holds the main file as it is on disk, as a second name of it or a copy (refreshed and the
    // main rename since failed, or found so at start): replacing the main file by a rename keeps it.
    bool backupCurrent_ = false;
    bool exchangeUnsupported_ = false;  // found so once; the link (or copy) is used from then on
};

}  // namespace pf
