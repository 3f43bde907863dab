// The messages the user sees when a file cannot be read or written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/error.h"

namespace tarilon {

// The path as the program's messages show it: the full path, whatever
// directory the caller started from, with native separators, in Windows-1251.
std::string path_text(const std::filesystem::path& path);

// Whether a failed step was to read a file or to write one.
enum class FileAccess { Read, Write };

// Which folder the hint of a reason sends the user to: the program's folder,
// for the program's own files, or the file's own folder, named, for a file
// the user put elsewhere (a saved PDF, an exported CSV).
enum class FileFolder { Program, Own };

// The system's error code as the reason a message gives, with what to do and
// where: the program's folder, or with FileFolder::Own the folder of `path`.
std::string failure_reason(const std::error_code& code, FileAccess access, FileFolder folder = FileFolder::Program,
                           const std::filesystem::path& path = {});

// The errors of a file, each Msg:: of its name with the file's full path.
// FileReadFailed or FileWriteFailed with failure_reason.
Error file_failed(const std::filesystem::path& path, const std::error_code& code, FileAccess access,
                  FileFolder folder = FileFolder::Program);
// FileOpenFailed: for a reader that has no more to say.
Error cannot_open_file(const std::filesystem::path& path);
// FileCreateFailed.
Error cannot_create_file(const std::filesystem::path& path);
// NotARegularFile: a FIFO, a device or a socket where a file should be.
Error not_a_regular_file(const std::filesystem::path& path);
// FileTooLarge: beyond the size its reader accepts.
Error file_too_large(const std::filesystem::path& path);

// Throws std::system_error of the errno value `code`, for the callers that
// turn the system's errors into the messages above.
[[noreturn]] void throw_errno(int code);

// NotAJournal: a journal.db that is no database, another program's, or of a
// schema no version writes.
Error not_a_journal(const std::filesystem::path& path);
// FilesBusy: another copy held the lock all the time a save waited.
Error files_busy(const std::filesystem::path& lock_file);
// CannotLockFiles: the lock file is there but cannot be opened or locked.
Error cannot_lock_files(const std::filesystem::path& lock_file);
// SaveTooLarge: a save that would make a file its next read refuses (LF line
// ends grow by a CR each).
Error save_too_large(const std::filesystem::path& path, std::size_t limit);
// ValueTooLong: a value that would not read back whole.
Error value_too_long(std::string_view key, std::size_t limit);
// DataFolderUnset or DataFolderRelative: the user's data folder cannot be
// found (Linux: HOME, XDG_DATA_HOME).
Error bad_data_folder_variable(std::string_view variable, std::string_view value);
// StandardOutputFailed: tarilon-cli's output did not arrive.
Error cannot_write_standard_output();

}  // namespace tarilon
