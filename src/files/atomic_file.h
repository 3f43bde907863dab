// Replacing a file's whole content so that a crash leaves either the old or the new content.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarilon {

// Writes `content` to a temporary file in the target's directory, flushes it to
// the disk, then puts it in place of `target` in one step. On any failure the
// target keeps its old content, the temporary file is removed, and
// std::system_error is thrown with the system's error code.
void write_file_atomically(const std::filesystem::path& target, std::string_view content);

}  // namespace tarilon
