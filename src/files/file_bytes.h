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

// The file's bytes, when there are no more than `max_size` (at most one more
// is read). Throws std::system_error when it cannot be opened (on Windows a
// file in use is tried again first, see in_use_retry.h);
// Error(Msg::NotARegularFile) for a FIFO, a device or a socket, before
// anything is read; Error(Msg::FileTooLarge) beyond `max_size`; FileReadError
// when reading fails midway.
std::string read_file_bytes(const std::filesystem::path& path, std::size_t max_size);

// Creates the file with no content unless something of that name exists
// already; returns whether it created it. Throws std::system_error.
bool create_file_if_absent(const std::filesystem::path& path);

}  // namespace tarilon
