// The source-list files: one entry per line, names and codes of one account kind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tarilon {

// The largest list file read or written, far beyond what real use makes: 4 MiB.
inline constexpr std::size_t kMaxListFileSize = std::size_t{4} << 20;

// "istvzn_<suffix>.txt" and "codes_<suffix>.txt" in the program directory;
// the suffix is "b" (Budget) or "vb" (OffBudget).
std::filesystem::path names_file_path(const std::filesystem::path& program_dir, const std::string& suffix);
std::filesystem::path codes_file_path(const std::filesystem::path& program_dir, const std::string& suffix);

// Splits file content into entries: CR LF, a bare CR and a bare LF each end a
// line; one line break at the very end starts no entry; an empty content has
// no entry.
std::vector<std::string> split_list(const std::string& content);

// Every entry followed by CR LF.
std::string join_list(const std::vector<std::string>& entries);

// Reads a list file whole. Throws Error(Msg::FileReadFailed) with the reason, and for a FIFO,
// a device or a socket, or a file larger than kMaxListFileSize,
// Error(Msg::NotARegularFile) or Error(Msg::FileTooLarge), each with the full path,
// refused before reading it or reading no further than the limit.
std::vector<std::string> read_list_file(const std::filesystem::path& path);

// Replaces a list file whole, under the lock of its directory, so that a
// crash leaves the old or the new list. A list file that is a symbolic link
// stays one: its target gets the new list. Throws Error(Msg::FileWriteFailed,
// the full path and the reason) (a file the user may not write is refused with nothing
// changed), or the errors of read_list_file for a file that is no regular
// file or a list that would be too large.
void write_list_file(const std::filesystem::path& path, const std::vector<std::string>& entries);

// Writes the codes file and the names file of one kind, as the list editor
// saves them, under one hold of the program directory's lock. Both files are
// checked first, so that a names file that cannot be replaced leaves the codes
// file unchanged too.
void write_source_lists(const std::filesystem::path& program_dir, const std::string& suffix,
                        const std::vector<std::string>& names, const std::vector<std::string>& codes);

}  // namespace tarilon
