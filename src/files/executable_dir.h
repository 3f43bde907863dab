// The directory of the running program's own executable, where the files beside the program live.
#pragma once

#include <filesystem>

namespace tarilon {

// Whatever the current directory is. On Windows from GetModuleFileNameW, so a
// directory name with letters outside the ANSI code page comes out whole.
// Throws std::system_error when the system cannot tell.
std::filesystem::path executable_dir();

}  // namespace tarilon
