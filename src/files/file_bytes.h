// Reading a whole file and creating an empty one, with the system's error code on failure.
#pragma once

#include <filesystem>
#include <string>

namespace tarilon {

// The file's bytes as they are. Throws std::system_error with the system's
// error code (a directory gives EISDIR, a missing file ENOENT).
std::string read_file_bytes(const std::filesystem::path& path);

// Creates the file with no content unless something of that name exists
// already; returns whether it created it. Throws std::system_error.
bool create_file_if_absent(const std::filesystem::path& path);

}  // namespace tarilon
