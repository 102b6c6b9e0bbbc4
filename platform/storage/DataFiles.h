// The one way the program reads and writes its files (the data folder, the settings named on the command
// line): only a regular file is read or appended to, opened without blocking so that a named pipe or a
// device at its name is refused before it can hold the program up, and its size is checked before a byte
// is read. A file that is replaced is written anew beside it and renamed over it; a file that cannot be
// used is kept aside under a dated name, never deleted.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pf {

enum class FileRead { Missing, Read, Refused };

// Reads `path` whole into `text`. Refused (with `error` saying why) when it is not a regular file, is
// over `maxBytes`, or cannot be opened or read; Missing when there is nothing at the name.
FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& text,
                         std::string& error);

// Writes `bytes` to `path`.tmp (created anew: whatever was at that name is removed first) and renames it
// over `path`. False with `error` when any step fails; `path` is then as it was.
bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes, std::string& error);

// Appends `bytes` to the regular file `path`, created if missing. When the file would grow over
// `rotateAt` bytes it is first renamed to `older` (replacing the file there) and a new one started.
// NotRegular: something else is at the name (a named pipe, a device, a folder), left as it is.
enum class FileAppend { Done, NotRegular, Failed };
FileAppend AppendToFile(const std::filesystem::path& path, const std::string& bytes, size_t rotateAt,
                        const std::filesystem::path& older, std::string& error);

// A free name for keeping `path` aside: `path`.corrupt-YYYYMMDD-HHMMSS, with -2, -3... when taken.
std::string AsideName(const std::filesystem::path& path);
// Renames `path` (a file of any kind) to its aside name. The name kept, or nothing with `error`.
std::optional<std::string> MoveAside(const std::filesystem::path& path, std::string& error);
// Keeps `bytes`, the file at `path` as it was read (it stays in use), as a new file under its aside name.
std::optional<std::string> CopyAside(const std::filesystem::path& path, const std::string& bytes,
                                     std::string& error);

}  // namespace pf
