// The source-list files: one entry per line, names and codes of one account kind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tarilon {

// The largest list file read or written.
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

// Reads a list file whole. Throws Error(Msg::FileReadFailed, NotARegularFile
// or FileTooLarge) naming the file.
std::vector<std::string> read_list_file(const std::filesystem::path& path);

// Replaces a list file whole in one step, under the lock of its directory.
// Throws Error(Msg::FileWriteFailed) naming the file, or the errors of
// read_list_file for a file that is no regular file or a list too large.
void write_list_file(const std::filesystem::path& path, const std::vector<std::string>& entries);

// Writes the codes and the names file of one kind under one hold of the
// lock, both checked first, so that neither changes when one cannot.
void write_source_lists(const std::filesystem::path& program_dir, const std::string& suffix,
                        const std::vector<std::string>& names, const std::vector<std::string>& codes);

}  // namespace tarilon
