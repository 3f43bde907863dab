// The help file beside the program, "help.rtf", read into styled paragraphs.
#pragma once

#include <cstddef>
#include <filesystem>

#include "richtext/rtf_reader.h"

namespace tarilon {

// The largest help file shown.
inline constexpr std::size_t kMaxHelpFileSize = std::size_t{16} << 20;

std::filesystem::path help_file_path(const std::filesystem::path& program_dir);

// Reads the help file whole, as rich text or as plain text (read_rich_text).
// Throws Error(Msg::FileReadFailed) when it cannot be opened,
// Msg::HelpUnreadable when it fails midway or can be read neither way,
// Msg::NotARegularFile or Msg::FileTooLarge as read_file_bytes refuses it.
RichText read_help_file(const std::filesystem::path& program_dir);

}  // namespace tarilon
