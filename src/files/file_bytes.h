// Reading a whole file and creating an empty one, with the system's error code on failure.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarilon {

// Reading failed after the file was opened (an I/O error midway).
class FileReadError : public std::system_error {
public:
    using std::system_error::system_error;
};

// The file's bytes as they are, when there are no more than `max_size`.
// Throws:
// - std::system_error with the system's error code when the file cannot be
//   opened (a directory gives EISDIR, a missing file ENOENT; on Windows the
//   code of GetLastError, ERROR_ACCESS_DENIED for a directory). On Windows an
//   open refused as by a file in use (a sharing violation, or access denied
//   while a save replaces the file) is tried again for about two seconds
//   first, as write_file_atomically tries its replace;
// - Error(Msg::NotARegularFile, the full path) for a FIFO, a device or a
//   socket, refused before anything is read, so nothing waits for a writer;
// - Error(Msg::FileTooLarge, the full path) for a file of more than `max_size`
//   bytes; no more than `max_size` + 1 bytes are read, however long the file
//   or however fast it grows;
// - FileReadError when reading fails midway.
std::string read_file_bytes(const std::filesystem::path& path, std::size_t max_size);

// Creates the file with no content unless something of that name exists
// already; returns whether it created it. Throws std::system_error.
bool create_file_if_absent(const std::filesystem::path& path);

}  // namespace tarilon
