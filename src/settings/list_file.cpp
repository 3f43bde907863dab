#include "settings/list_file.h"

#include <system_error>

#include "files/atomic_file.h"
#include "files/file_bytes.h"
#include "files/file_error.h"

namespace tarilon {

std::filesystem::path names_file_path(const std::filesystem::path& program_dir, const std::string& suffix) {
    return program_dir / ("istvzn_" + suffix + ".txt");
}

std::filesystem::path codes_file_path(const std::filesystem::path& program_dir, const std::string& suffix) {
    return program_dir / ("codes_" + suffix + ".txt");
}

std::vector<std::string> split_list(const std::string& content) {
    std::vector<std::string> entries;
    std::string current;
    bool open_line = false;  // a line has begun that no line break has ended yet
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            entries.push_back(std::move(current));
            current.clear();
            open_line = false;
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += c;
            open_line = true;
        }
    }
    if (open_line) {
        entries.push_back(std::move(current));
    }
    return entries;
}

std::string join_list(const std::vector<std::string>& entries) {
    std::string content;
    for (const std::string& entry : entries) {
        content += entry;
        content += "\r\n";
    }
    return content;
}

std::vector<std::string> read_list_file(const std::filesystem::path& path) {
    try {
        return split_list(read_file_bytes(path));
    } catch (const std::system_error&) {
        throw cannot_open_file(path);
    }
}

void write_list_file(const std::filesystem::path& path, const std::vector<std::string>& entries) {
    try {
        write_file_atomically(path, join_list(entries));
    } catch (const std::system_error&) {
        throw cannot_create_file(path);
    }
}

}  // namespace tarilon
