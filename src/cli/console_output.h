// tarilon-cli's output: UTF-8 bytes to a pipe or a file, characters to a Windows console.
#pragma once

#include <cstdio>
#include <string_view>

namespace tarilon::cli {

// Writes the UTF-8 text whole to the stream and flushes it; false when it did
// not all arrive (a full disk, a closed descriptor). A pipe or a file gets the
// bytes as they are on every system. On Windows a stream that is a console
// gets the text's characters through WriteConsoleW instead: the console would
// show the bytes in its own code page (866 for Russian), not as UTF-8.
bool write_output(std::FILE* stream, std::string_view utf8);

}  // namespace tarilon::cli
