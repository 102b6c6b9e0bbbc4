#include "platform/storage/FilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)  // the kernel's value, for C libraries that do not name it
#endif

#include "platform/core/Log.h"
#include "platform/storage/DataFiles.h"

namespace pf {

int FileCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}
int FileCalls::Exchange(const char* a, const char* b) {
#if defined(SYS_renameat2) && (!defined(__ANDROID__) || __ANDROID_API__ >= 30)
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE));
#else
    // Older Android systems filter out the call and stop the process that makes it.
    (void)a;
    (void)b;
    errno = ENOSYS;
    return -1;
#endif
}

namespace {

FileCalls& RealCalls() {
    static FileCalls calls;
    return calls;
}

std::string Errno() {
    return std::strerror(errno);
}

void LogError(const std::string& text) {
    Log::Error("Preferences: " + text);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Exchanging two names in one step, which an older kernel or some filesystems do not offer.
bool ExchangeUnsupported(int err) {
    return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

// Hard links the filesystem may not offer; then the backup is written as a copy instead.
bool LinkUnsupported(int err) {
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV || err == EMLINK ||
           err == ENOSYS;
}

}  // namespace

FilePreferences::FilePreferences(std::filesystem::path dataDir, FilePreferencesOptions options)
    : dir_(std::move(dataDir)),
      options_(std::move(options)),
      calls_(options_.calls ? options_.calls : &RealCalls()) {
    main_ = dir_ / options_.fileName;
    backup_ = dir_ / (options_.fileName + ".bak");
    temp_ = dir_ / (options_.fileName + ".tmp");
    backupTemp_ = dir_ / (options_.fileName + ".bak.tmp");
    Load();
}

bool FilePreferences::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

std::string FilePreferences::GetString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::optional<std::string> FilePreferences::Refused(const std::string& key) const {
    auto it = refused_.find(key);
    if (it == refused_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FilePreferences::EarlierValue(const std::string& key) const {
    if (source_ != Source::Main) return std::nullopt;  // loaded from the backup, or nothing there
    std::map<std::string, std::string> values;
    std::string text, error;
    ReadResult r = ReadFile(backup_, values, text, error);
    if (r != ReadResult::Good && r != ReadResult::Partial) return std::nullopt;
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool FilePreferences::SetString(const std::string& key, const std::string& value) {
    refused_.erase(key);
    auto it = values_.find(key);
    std::optional<std::string> old;
    if (it != values_.end()) old = it->second;
    values_[key] = value;
    auto text = Encode();
    if (!text) {
        // Kept, it would make every later write fail too.
        if (old)
            values_[key] = std::move(*old);
        else
            values_.erase(key);
        return false;
    }
    return Commit(std::move(*text));
}

void FilePreferences::DeleteKey(const std::string& key) {
    refused_.erase(key);
    if (!values_.erase(key)) return;
    if (auto text = Encode()) Commit(std::move(*text));
}

// [SECTION] Loading

FilePreferences::ReadResult FilePreferences::ReadFile(const std::filesystem::path& path,
                                                      std::map<std::string, std::string>& out,
                                                      std::string& text, std::string& error,
                                                      std::map<std::string, std::string>* refused) const {
    switch (ReadRegularFile(path, options_.limits.maxBytes, text, error)) {
        case FileRead::Missing:
            return ReadResult::Missing;
        case FileRead::Refused:
            return ReadResult::Bad;
        case FileRead::Read:
            break;
    }
    auto parsed = ParseJsonGuarded(text, error, options_.limits);
    if (!parsed) return ReadResult::Bad;
    if (!parsed->is_object()) {
        error = std::string("expected an object of texts, found ") + parsed->type_name();
        return ReadResult::Bad;
    }
    // One value that is not text costs only its own key; the texts beside it are kept.
    std::map<std::string, std::string> values, notText;
    for (auto& [k, v] : parsed->items()) {
        if (v.is_string()) {
            values[k] = v.get<std::string>();
        } else {
            error += std::string(error.empty() ? "" : "; ") + "value of \"" + k + "\" is " + v.type_name() +
                     ", not text";
            notText[k] = JsonText(v);
        }
    }
    out = std::move(values);
    if (refused) *refused = std::move(notText);
    return error.empty() ? ReadResult::Good : ReadResult::Partial;
}

void FilePreferences::MoveAside(const std::filesystem::path& path, const std::string& why) const {
    std::string name = pf::AsideName(path);
    if (calls_->Rename(path.c_str(), name.c_str()) == 0)
        LogError(path.string() + " cannot be read (" + why + "); kept as " + name);
    else
        LogError(path.string() + " cannot be read (" + why + ") and could not be moved aside: " + Errno());
}

// The file is used, less what could not be read; a copy of it is kept, since the next write drops that.
void FilePreferences::CopyAside(const std::filesystem::path& path, const std::string& bytes,
                                const std::string& why) const {
    std::string error;
    if (auto name = pf::CopyAside(path, bytes, error))
        LogError(path.string() + " is read in part (" + why + "); the file is kept as " + *name);
    else
        LogError(path.string() + " is read in part (" + why + ") and could not be copied aside: " + error);
}

void FilePreferences::Load() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) LogError("cannot create " + dir_.string() + ": " + ec.message());
    // Leftovers of a write that was cut off; the files they were meant to replace are intact.
    ::unlink(temp_.c_str());
    ::unlink(backupTemp_.c_str());

    std::string text, error;
    ReadResult mainResult = ReadFile(main_, values_, text, error, &refused_);
    if (mainResult == ReadResult::Good || mainResult == ReadResult::Partial) {
        if (mainResult == ReadResult::Partial) CopyAside(main_, text, error);
        onDisk_ = std::move(text);
        source_ = Source::Main;
        // One file under both names: the backup was linked and then the main rename was cut off (or
        // failed). It holds the file the next write replaces, so that write leaves it as it is.
        struct stat m {
        }, b{};
        backupCurrent_ = ::stat(main_.c_str(), &m) == 0 && ::stat(backup_.c_str(), &b) == 0 &&
                         m.st_dev == b.st_dev && m.st_ino == b.st_ino;
        return;
    }
    if (mainResult == ReadResult::Bad) MoveAside(main_, error);

    std::string backupError;
    switch (ReadFile(backup_, values_, text, backupError, &refused_)) {
        case ReadResult::Partial:
            CopyAside(backup_, text, backupError);
            [[fallthrough]];
        case ReadResult::Good:
            source_ = Source::Backup;
            if (mainResult == ReadResult::Bad)
                LogError("restored the last good copy from " + backup_.string());
            else
                Log::Warning("Preferences: " + main_.string() + " is missing; restored " + backup_.string());
            break;
        case ReadResult::Bad:
            MoveAside(backup_, backupError);
            LogError("no readable copy left; starting with no saved preferences");
            break;
        case ReadResult::Missing:
            if (mainResult == ReadResult::Bad) LogError("no backup; starting with no saved preferences");
            break;
    }
}

// [SECTION] Writing

// The file as nlohmann::json(values_).dump(2) writes it, without building the json value: this runs at
// every save.
std::optional<std::string> FilePreferences::Encode() const {
    size_t size = 4;
    for (const auto& [key, value] : values_) size += key.size() + value.size() + 8;
    std::string text;
    text.reserve(size + size / 2);  // and room for escapes: saved records are full of quotes and newlines
    text += '{';
    const char* separator = "\n  ";
    for (const auto& [key, value] : values_) {
        text += separator;
        separator = ",\n  ";
        bool ok = AppendJsonString(text, key);
        text += ": ";
        if (!ok || !AppendJsonString(text, value)) {
            LogError("cannot encode the values: the key " + JsonText(nlohmann::json(key)) +
                     " or its value is not UTF-8");
            return std::nullopt;
        }
    }
    text += values_.empty() ? "}\n" : "\n}\n";
    if (text.size() > options_.limits.maxBytes) {
        LogError("refused a write of " + std::to_string(text.size()) + " bytes, over the limit of " +
                 std::to_string(options_.limits.maxBytes) + " that loading accepts");
        return std::nullopt;
    }
    return text;
}

// A write: the new file is written and fsynced under the temporary name, then takes the main name while
// the file it replaces becomes the backup, and one fsync of the directory makes all of it last. The usual
// way, with N+1 the new file, N the main one and N-1 the backup:
//
//   write and fsync temp      main N,    backup N-1, temp N+1
//   exchange(temp, main)      main N+1,  backup N-1, temp N
//   rename(temp, backup)      main N+1,  backup N    (N-1 is gone)
//   fsync(directory)
//
// Each step changes the names in one atomic step and N+1 is on disk before it takes a name, so a process
// stopped anywhere leaves a whole main file, N or N+1, and a whole backup, N-1 or N; a leftover temp
// (a cut-off N+1, or N between the two renames) is removed at the next start. A power cut leaves one of
// the same states as far as the filesystem keeps the order of changes to one directory (journalled ones
// do), and true is returned only once the directory fsync has made the last of them durable. Where the
// filesystem cannot exchange two names, the backup is made a second name of the main file before the
// rename instead (link, rename; or a durable copy where there are no hard links): the same states, one
// more step.
bool FilePreferences::Commit(std::string text) {
    if (!WriteFile(temp_, text, main_)) return false;
    // With no good main file there is nothing to keep: whatever backup there is stays. When the backup is
    // already the main file (a write after it failed, or a start that found one file under both names),
    // a plain rename keeps it as it is; an exchange would then leave temp as a third name of the backup.
    bool placed = onDisk_.empty() || backupCurrent_ ? MoveIntoPlace(temp_, main_) : RotateIntoPlace();
    if (!placed) return false;
    onDisk_ = std::move(text);
    backupCurrent_ = false;
    return SyncDirectory();
}

// The written temp file becomes the main one and the main one the backup.
bool FilePreferences::RotateIntoPlace() {
    if (!exchangeUnsupported_) {
        if (calls_->Exchange(temp_.c_str(), main_.c_str()) == 0) {
            // Only the backup is older than it could be when this fails: the new main file is in place.
            if (calls_->Rename(temp_.c_str(), backup_.c_str()) != 0) {
                Log::Warning("Preferences: cannot replace " + backup_.string() + ": " + Errno());
                ::unlink(temp_.c_str());
            }
            return true;
        }
        if (errno == ENOENT) return MoveIntoPlace(temp_, main_);  // the main file was removed meanwhile
        if (!ExchangeUnsupported(errno)) {
            LogError("exchange of " + temp_.string() + " with " + main_.string() + " failed: " + Errno() +
                     "; " + main_.string() + " was not replaced");
            ::unlink(temp_.c_str());
            return false;
        }
        exchangeUnsupported_ = true;
    }
    RefreshBackup();
    return MoveIntoPlace(temp_, main_);
}

// The backup becomes the main file about to be replaced: a hard link when the filesystem has them (no
// copy, no extra fsync), else a durable copy. A failure here only leaves an older backup.
bool FilePreferences::RefreshBackup() {
    ::unlink(backupTemp_.c_str());
    if (calls_->Link(main_.c_str(), backupTemp_.c_str()) == 0) {
        if (calls_->Rename(backupTemp_.c_str(), backup_.c_str()) == 0) return backupCurrent_ = true;
        Log::Warning("Preferences: cannot replace " + backup_.string() + ": " + Errno());
        ::unlink(backupTemp_.c_str());
        return false;
    }
    if (LinkUnsupported(errno))
        return backupCurrent_ =
                   WriteFile(backupTemp_, onDisk_, backup_) && MoveIntoPlace(backupTemp_, backup_);
    Log::Warning("Preferences: cannot keep a backup of " + main_.string() + ": " + Errno());
    return false;
}

bool FilePreferences::WriteFile(const std::filesystem::path& temp, const std::string& bytes,
                                const std::filesystem::path& target) {
    // A new file each time, never one found under the name: that could be a second name of a file kept.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0)
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError("cannot create " + temp.string() + ": " + Errno());
        return false;
    }
    const char* failed = nullptr;
    int err = 0;
    auto fail = [&](const char* step) {
        failed = step;
        err = errno;
    };
    if (!WriteAll(fd, bytes)) {
        fail("write");
    } else if (calls_->Fsync(fd) != 0) {
        // The kernel may have dropped the dirty pages: this file is abandoned, never synced again.
        fail("fsync");
    }
    if (::close(fd) != 0 && !failed) fail("close");
    if (!failed) return true;
    LogError(std::string(failed) + " of " + temp.string() + " failed: " + std::strerror(err) + "; " +
             target.string() + " was not replaced");
    ::unlink(temp.c_str());
    return false;
}

bool FilePreferences::MoveIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& target) {
    if (calls_->Rename(temp.c_str(), target.c_str()) == 0) return true;
    LogError("rename of " + temp.string() + " failed: " + Errno() + "; " + target.string() +
             " was not replaced");
    ::unlink(temp.c_str());
    return false;
}

bool FilePreferences::SyncDirectory() {
    int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        LogError("cannot open " + dir_.string() + " to sync it: " + Errno());
        return false;
    }
    bool ok = calls_->Fsync(fd) == 0;
    if (!ok) LogError("fsync of " + dir_.string() + " failed: " + Errno() + "; the last write may not last");
    ::close(fd);
    return ok;
}

}  // namespace pf
