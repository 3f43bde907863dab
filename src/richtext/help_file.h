// The help file beside the program, "help.rtf", read into styled paragraphs.
#pragma once

#include <cstddef>
#include <filesystem>

#include "richtext/rtf_reader.h"

namespace tarilon {

// The largest help file shown, far beyond any real guide: 16 MiB.
inline constexpr std::size_t kMaxHelpFileSize = std::size_t{16} << 20;

std::filesystem::path help_file_path(const std::filesystem::path& program_dir);

// Reads the help file whole, as rich text or as plain text (read_rich_text).
// Throws Error(Msg::FileReadFailed) naming the file when it cannot be opened
// (a missing file, a directory of that name), and Error(Msg::HelpUnreadable)
// when reading it fails midway or its content can be read neither way. A FIFO,
// a device or a socket is refused before reading (Msg::NotARegularFile), and
// a file larger than kMaxHelpFileSize with Msg::FileTooLarge, reading no
// further than the limit.
RichText read_help_file(const std::filesystem::path& program_dir);

}  // namespace tarilon
