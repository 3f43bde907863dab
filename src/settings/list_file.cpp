#include "settings/list_file.h"

#include <system_error>

#include "files/atomic_file.h"
#include "files/dir_lock.h"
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
        return split_list(read_file_bytes(path, kMaxListFileSize));
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Read);
    }
}

namespace {

// The file as a save will write it; a list the next read would refuse is not written.
std::string content_of(const std::filesystem::path& path, const std::vector<std::string>& entries) {
    std::string content = join_list(entries);
    if (content.size() > kMaxListFileSize) {
        throw file_too_large(path);
    }
    return content;
}

void check_list_file(const std::filesystem::path& path) {
    try {
        check_replaceable(path);
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Write);
    }
}

void replace_list_file(const std::filesystem::path& path, const std::string& content, const DirectoryLock& lock) {
    try {
        write_file_atomically(path, content, &lock);
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Write);
    }
}

}  // namespace

void write_list_file(const std::filesystem::path& path, const std::vector<std::string>& entries) {
    const std::string content = content_of(path, entries);
    const DirectoryLock lock(path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path());
    replace_list_file(path, content, lock);
}

void write_source_lists(const std::filesystem::path& program_dir, const std::string& suffix,
                        const std::vector<std::string>& names, const std::vector<std::string>& codes) {
    const std::filesystem::path codes_path = codes_file_path(program_dir, suffix);
    const std::filesystem::path names_path = names_file_path(program_dir, suffix);
    const std::string codes_content = content_of(codes_path, codes);
    const std::string names_content = content_of(names_path, names);
    const DirectoryLock lock(program_dir);
    check_list_file(codes_path);
    check_list_file(names_path);
    replace_list_file(codes_path, codes_content, lock);
    replace_list_file(names_path, names_content, lock);
}

}  // namespace tarilon
