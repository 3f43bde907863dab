// Reading a whole file and creating an empty one, with the system's error code on failure.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tarilon {

// Reading failed after the file was opened (an I/O error midway).
class FileReadError : public std::system_error {
public:
    using std::system_error::system_error;
};

// The file's bytes as they are. Throws std::system_error with the system's
// error code when the file cannot be opened (a directory gives EISDIR, a
// missing file ENOENT), and FileReadError when reading it fails midway.
std::string read_file_bytes(const std::filesystem::path& path);

// Creates the file with no content unless something of that name exists
// already; returns whether it created it. Throws std::system_error.
bool create_file_if_absent(const std::filesystem::path& path);

}  // namespace tarilon
