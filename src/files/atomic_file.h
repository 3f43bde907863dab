// Replacing a file's whole content so that a crash leaves either the old or the new content.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarilon {

class DirectoryLock;

// The file that a save of `path` replaces: the target of a symbolic link (of a
// chain of links), so that the link stays a link and its target gets the new
// content; `path` itself when it is no link. Throws std::system_error (ELOOP
// for a chain that does not end).
std::filesystem::path file_replaced_by_save(const std::filesystem::path& path);

// Whether a save may replace `path` (after following its links), checked
// before anything is written. Nothing there is fine: the save creates it.
// Throws std::system_error with EISDIR for a directory, EACCES (or EROFS) when
// the user may not write the file itself; Error(Msg::NotARegularFile) for a
// FIFO, a device or a socket, naming `path` as given.
void check_replaceable(const std::filesystem::path& path);

// Puts `content` in place of the file (file_replaced_by_save) in one step,
// through a flushed temporary file beside it, keeping the old file's
// permissions and, where allowed, its owner; check_replaceable runs first. On
// any failure the file keeps its old content and std::system_error is thrown.
// With a held `lock`, the leftovers of killed saves go first: those of the
// file, and those of other files of its directory an hour old.
void write_file_atomically(const std::filesystem::path& target, std::string_view content,
                           const DirectoryLock* lock = nullptr);

// Whether `name` is a temporary file of a save of the file named `file_name`:
// "." + file_name + "." + 1 to 16 hex digits.
bool is_save_leftover(std::string_view name, std::string_view file_name);

}  // namespace tarilon
