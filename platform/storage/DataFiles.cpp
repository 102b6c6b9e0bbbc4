#include "platform/storage/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace pf {

namespace {

std::string Errno() {
    return std::strerror(errno);
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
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

// Opens for appending without waiting on a pipe or device, and keeps the descriptor only for a regular
// file. -1 with `error` otherwise.
int OpenForAppend(const std::filesystem::path& path, int extraFlags, std::string& error, bool& notRegular) {
    notRegular = false;
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags, 0644);
    if (fd < 0) {
        // A named pipe that nobody reads answers ENXIO to a non-blocking open.
        notRegular = errno == ENXIO || errno == EISDIR;
        error = notRegular ? "not a regular file" : "cannot open: " + Errno();
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        notRegular = true;
        error = "not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& text,
                         std::string& error) {
    text.clear();
    // Non-blocking, so a named pipe or a device in the file's place cannot hold the program up before it is
    // found not to be a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::Missing;
        error = "cannot open: " + Errno();
        return FileRead::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return FileRead::Refused;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = "too large: " + std::to_string(st.st_size) + " bytes, limit " + std::to_string(maxBytes);
        ::close(fd);
        return FileRead::Refused;
    }
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "read failed: " + Errno();
            ::close(fd);
            text.clear();
            return FileRead::Refused;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > maxBytes) {
            // It grew since it was measured.
            error = "too large: over the limit of " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            text.clear();
            return FileRead::Refused;
        }
    }
    ::close(fd);
    return FileRead::Read;
}

bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    const std::string temp = path.string() + ".tmp";
    // Whatever is at the temporary name is a leftover (or was put there): a new file takes its place, so a
    // named pipe there cannot hold the write up and a second name of a kept file is not written through.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        error = "cannot remove " + temp + ": " + Errno();
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + Errno();
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "cannot write " + temp + ": " + Errno();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot write " + temp + ": " + Errno();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + path.string() + ": " + Errno();
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

FileAppend AppendToFile(const std::filesystem::path& path, const std::string& bytes, size_t rotateAt,
                        const std::filesystem::path& older, std::string& error) {
    bool notRegular = false;
    int fd = OpenForAppend(path, 0, error, notRegular);
    if (fd < 0) return notRegular ? FileAppend::NotRegular : FileAppend::Failed;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) + bytes.size() > rotateAt) {
        ::close(fd);
        if (::rename(path.c_str(), older.c_str()) != 0) {
            error = "cannot rename " + path.string() + " to " + older.string() + ": " + Errno();
            return FileAppend::Failed;
        }
        // A new file: one made at the name meanwhile is not written into.
        fd = OpenForAppend(path, O_EXCL, error, notRegular);
        if (fd < 0) return FileAppend::Failed;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = "cannot write: " + Errno();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot write: " + Errno();
    }
    return ok ? FileAppend::Done : FileAppend::Failed;
}

std::string AsideName(const std::filesystem::path& path) {
    std::string base = path.string() + ".corrupt-" + Stamp();
    std::string name = base;
    struct stat st {};
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = base + "-" + std::to_string(n);
    return name;
}

std::optional<std::string> MoveAside(const std::filesystem::path& path, std::string& error) {
    std::string name = AsideName(path);
    if (::rename(path.c_str(), name.c_str()) == 0) return name;
    error = Errno();
    return std::nullopt;
}

std::optional<std::string> CopyAside(const std::filesystem::path& path, const std::string& bytes,
                                     std::string& error) {
    std::string name = AsideName(path);
    // Private, as the store's own files are.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = Errno();
        return std::nullopt;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Errno();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno();
    }
    if (ok) return name;
    ::unlink(name.c_str());
    return std::nullopt;
}

}  // namespace pf
