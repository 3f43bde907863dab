// The help file beside the program, "help.rtf", read into styled paragraphs.
#pragma once

#include <filesystem>

#include "richtext/rtf_reader.h"

namespace tarilon {

std::filesystem::path help_file_path(const std::filesystem::path& program_dir);

// Reads the help file whole, as rich text or as plain text (read_rich_text).
// Throws Error("Cannot open file <full path>") when it cannot be opened (a
// missing file, a directory of that name), and Error("Failed to Load Stream")
// when reading it fails midway or its content can be read neither way.
RichText read_help_file(const std::filesystem::path& program_dir);

}  // namespace tarilon
