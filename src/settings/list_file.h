// The source-list files: one entry per line, names and codes of one account kind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarilon {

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

// Reads a list file whole. Throws Error("Cannot open file <full path>").
std::vector<std::string> read_list_file(const std::filesystem::path& path);

// Replaces a list file whole, so that a crash leaves the old or the new list.
// Throws Error("Cannot create file <full path>").
void write_list_file(const std::filesystem::path& path, const std::vector<std::string>& entries);

}  // namespace tarilon
