#include "platform/storage/FilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/core/Log.h"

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

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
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

bool FilePreferences::SetString(const std::string& key, const std::string& value) {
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
    if (!values_.erase(key)) return;
    if (auto text = Encode()) Commit(std::move(*text));
}

// [SECTION] Loading

FilePreferences::ReadResult FilePreferences::ReadFile(const std::filesystem::path& path,
                                                      std::map<std::string, std::string>& out,
                                                      std::string& text, std::string& error) const {
    // Non-blocking, so a named pipe or a device in the file's place cannot hold the start up before it is
    // found not to be a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = "cannot open: " + Errno();
        return ReadResult::Bad;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return ReadResult::Bad;
    }
    const size_t limit = options_.limits.maxBytes;
    if (static_cast<uint64_t>(st.st_size) > limit) {
        error = "too large: " + std::to_string(st.st_size) + " bytes, limit " + std::to_string(limit);
        ::close(fd);
        return ReadResult::Bad;
    }
    text.clear();
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "read failed: " + Errno();
            ::close(fd);
            return ReadResult::Bad;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) break;  // grew since fstat; the guarded parse refuses it
    }
    ::close(fd);

    auto parsed = ParseJsonGuarded(text, error, options_.limits);
    if (!parsed) return ReadResult::Bad;
    if (!parsed->is_object()) {
        error = std::string("expected an object of texts, found ") + parsed->type_name();
        return ReadResult::Bad;
    }
    // One value that is not text costs only its own key; the texts beside it are kept.
    std::map<std::string, std::string> values;
    for (auto& [k, v] : parsed->items()) {
        if (v.is_string())
            values[k] = v.get<std::string>();
        else
            error += std::string(error.empty() ? "" : "; ") + "value of \"" + k + "\" is " + v.type_name() +
                     ", not text";
    }
    out = std::move(values);
    return error.empty() ? ReadResult::Good : ReadResult::Partial;
}

std::string FilePreferences::AsideName(const std::filesystem::path& path) {
    std::string base = path.string() + ".corrupt-" + Stamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

void FilePreferences::MoveAside(const std::filesystem::path& path, const std::string& why) const {
    std::string name = AsideName(path);
    if (calls_->Rename(path.c_str(), name.c_str()) == 0)
        LogError(path.string() + " cannot be read (" + why + "); kept as " + name);
    else
        LogError(path.string() + " cannot be read (" + why + ") and could not be moved aside: " + Errno());
}

// The file is used, less what could not be read; a copy of it is kept, since the next write drops that.
void FilePreferences::CopyAside(const std::filesystem::path& path, const std::string& why) const {
    std::string name = AsideName(path);
    std::error_code ec;
    std::filesystem::copy_file(path, name, ec);
    if (!ec)
        LogError(path.string() + " is read in part (" + why + "); the file is kept as " + name);
    else
        LogError(path.string() + " is read in part (" + why +
                 ") and could not be copied aside: " + ec.message());
}

void FilePreferences::Load() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) LogError("cannot create " + dir_.string() + ": " + ec.message());
    // Leftovers of a write that was cut off; the files they were meant to replace are intact.
    ::unlink(temp_.c_str());
    ::unlink(backupTemp_.c_str());

    std::string text, error;
    ReadResult mainResult = ReadFile(main_, values_, text, error);
    if (mainResult == ReadResult::Good || mainResult == ReadResult::Partial) {
        if (mainResult == ReadResult::Partial) CopyAside(main_, error);
        onDisk_ = std::move(text);
        source_ = Source::Main;
        return;
    }
    if (mainResult == ReadResult::Bad) MoveAside(main_, error);

    std::string backupError;
    switch (ReadFile(backup_, values_, text, backupError)) {
        case ReadResult::Partial:
            CopyAside(backup_, backupError);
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

bool FilePreferences::Commit(std::string text) {
    RefreshBackup();
    if (!WriteDurably(temp_, main_, text)) return false;
    onDisk_ = std::move(text);
    backupCurrent_ = false;
    return SyncDirectory();
}

// The backup becomes the file about to be replaced: a hard link when the filesystem has them (no copy,
// no extra fsync), else a durable copy. A failure here only leaves an older backup.
bool FilePreferences::RefreshBackup() {
    if (onDisk_.empty()) return true;  // no good main file: keep whatever backup there is
    // Already the file about to be replaced (the write after it failed). Linking it again would be no
    // help either way: rename() between two links of one file does nothing and leaves the temporary name.
    if (backupCurrent_) return true;
    ::unlink(backupTemp_.c_str());
    if (calls_->Link(main_.c_str(), backupTemp_.c_str()) == 0) {
        if (calls_->Rename(backupTemp_.c_str(), backup_.c_str()) == 0) return backupCurrent_ = true;
        Log::Warning("Preferences: cannot replace " + backup_.string() + ": " + Errno());
        ::unlink(backupTemp_.c_str());
        return false;
    }
    if (LinkUnsupported(errno)) return backupCurrent_ = WriteDurably(backupTemp_, backup_, onDisk_);
    Log::Warning("Preferences: cannot keep a backup of " + main_.string() + ": " + Errno());
    return false;
}

bool FilePreferences::WriteDurably(const std::filesystem::path& temp, const std::filesystem::path& target,
                                   const std::string& bytes) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
    if (!failed && calls_->Rename(temp.c_str(), target.c_str()) != 0) fail("rename");
    if (!failed) return true;
    LogError(std::string(failed) + " of " + temp.string() + " failed: " + std::strerror(err) + "; " +
             target.string() + " was not replaced");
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
