#include "settings/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/dir_lock.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "settings/settings_keys.h"
#include "text/number_format.h"

namespace tarilon {

namespace {

// A line ends at LF, a CR right before it belonging to the line break; a bare
// CR is part of the line. A last line without a line break is a line too.
std::vector<std::string_view> split_lines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t lf = content.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && content[end - 1] == '\r') {
            --end;
        }
        lines.push_back(content.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// Whether the line is an entry of this key: the text before its first "=".
bool has_key(std::string_view line, std::string_view key) {
    const std::size_t eq = line.find('=');
    return eq != std::string_view::npos && line.substr(0, eq) == key;
}

// The line "key=value" with its line break.
void append_entry(std::string& content, std::string_view key, std::string_view value) {
    content += key;
    content += '=';
    content += value;
    content += "\r\n";
}

// Runs a file step, turning a system failure into the message the user sees.
template <class F>
auto guarded_io(const std::filesystem::path& path, FileAccess access, F&& step) {
    try {
        return step();
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), access);
    }
}

}  // namespace

std::optional<std::string> settings_value(std::string_view content, std::string_view key) {
    for (const std::string_view line : split_lines(content)) {
        if (has_key(line, key)) {
            return std::string(line.substr(key.size() + 1, kMaxSettingsValueLength));
        }
    }
    return std::nullopt;
}

std::string SettingsLookup::value(std::string_view key) {
    if (std::optional<std::string> value = settings_value(content_, key)) {
        return std::move(*value);
    }
    // Asked twice, an absent key is still added once.
    if (std::find(absent_.begin(), absent_.end(), key) == absent_.end()) {
        absent_.emplace_back(key);
    }
    return std::string(keys::absent_value(key));
}

std::int32_t SettingsLookup::int_value(std::string_view key) {
    const std::string text = value(key);
    return text.empty() ? 0 : parse_int32(text);
}

SettingsStore::SettingsStore(const std::filesystem::path& program_dir)
    : dir_(program_dir), path_(program_dir / "settings.ini") {}

SettingsStore::SettingsStore(const std::filesystem::path& lock_dir, std::filesystem::path file)
    : dir_(lock_dir), path_(std::move(file)), create_missing_(false) {}

void SettingsStore::ensure_exists() {
    if (!create_missing_) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
            throw file_failed(path_, std::make_error_code(std::errc::no_such_file_or_directory), FileAccess::Read);
        }
        return;
    }
    guarded_io(path_, FileAccess::Write, [&] { create_file_if_absent(path_); });
}

std::string SettingsStore::read_content() {
    return guarded_io(path_, FileAccess::Read, [&] { return read_file_bytes(path_, kMaxSettingsFileSize); });
}

void SettingsStore::write_content(const std::string& content, const DirectoryLock& lock) {
    // A file the next read would refuse is not written.
    if (content.size() > kMaxSettingsFileSize) {
        throw save_too_large(path_, kMaxSettingsFileSize);
    }
    try {
        write_file_atomically(path_, content, &lock);
    } catch (const std::system_error& e) {
        last_write_failure_ = e.code();
        throw file_failed(path_, e.code(), FileAccess::Write);
    }
}

void SettingsStore::append(std::string_view key, std::string_view value) {
    check_value_length(key, value);
    const DirectoryLock lock(dir_);
    ensure_exists();
    add_entries(read_content_or_empty(), {{std::string(key), std::string(value)}}, lock);
}

std::string SettingsStore::read_content_or_empty() {
    // An absent file is the empty one; any other failure stands.
    return guarded_io(path_, FileAccess::Read, [&] {
        try {
            return read_file_bytes(path_, kMaxSettingsFileSize);
        } catch (const std::system_error& e) {
            if (e.code() != std::errc::no_such_file_or_directory) {
                throw;
            }
        }
        return std::string();
    });
}

bool SettingsStore::read_only_folder() const { return directory_refuses_writes(dir_); }

void SettingsStore::check_value_length(std::string_view key, std::string_view value) {
    if (value.size() > kMaxSettingsValueLength) {
        throw value_too_long(key, kMaxSettingsValueLength);
    }
}

void SettingsStore::add_entries(std::string content, const std::vector<std::pair<std::string, std::string>>& entries,
                                const DirectoryLock& lock) {
    // A last line without a line break (a file edited by hand) keeps its
    // value: the new entries start a line of their own.
    if (!content.empty() && content.back() != '\n') {
        content += "\r\n";
    }
    for (const auto& [key, value] : entries) {
        append_entry(content, key, value);
    }
    write_content(content, lock);
}

void SettingsStore::read_together(const std::function<void(SettingsLookup&)>& read) {
    // One pass over a content: an Error of `read` waits until the keys asked
    // for before it are added.
    const auto pass = [&](SettingsLookup& lookup) {
        try {
            read(lookup);
        } catch (const Error&) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    try {
        ensure_exists();
    } catch (const Error&) {
        if (!read_only_folder()) {
            throw;
        }
    }
    {
        // Keys that are all present are only read: no lock, as the file is
        // only ever replaced whole. In a read-only folder there may be none.
        SettingsLookup lookup(read_content_or_empty());
        const std::exception_ptr failure = pass(lookup);
        if (lookup.absent().empty()) {
            if (failure) {
                std::rethrow_exception(failure);
            }
            return;
        }
    }
    // Adding keys is a change: under the lock, read again, and only the keys
    // that no other copy added meanwhile. In a folder the user may not write
    // the absent keys just read as keys::absent_value gives them.
    const DirectoryLock lock(dir_);
    const bool nothing_can_be_added = !lock.held() && read_only_folder();
    // Under the lock, the file is looked for again: an organisation removed
    // since the look above is not made again with the keys it lacked.
    if (!create_missing_ && !nothing_can_be_added) {
        ensure_exists();
    }
    SettingsLookup lookup(read_content_or_empty());
    const std::exception_ptr failure = pass(lookup);
    if (!lookup.absent().empty() && !nothing_can_be_added) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& key : lookup.absent()) {
            entries.emplace_back(key, std::string(keys::absent_value(key)));
        }
        last_write_failure_.clear();
        try {
            add_entries(lookup.content(), entries, lock);
        } catch (const Error&) {
            // A full disk stops the adding, not the reading: the values read
            // are those the absent keys have anyway, and a later read adds
            // them (a slip is still made on a nearly full disk). A file the
            // user may not write fails as any save.
            const std::error_condition cause = last_write_failure_.default_error_condition();
            bool no_space = cause == std::errc::no_space_on_device;
#if defined(EDQUOT)
            no_space = no_space || (cause.category() == std::generic_category() && cause.value() == EDQUOT);
#endif
            if (!read_only_folder() && !no_space) {
                throw;
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::string SettingsStore::value(std::string_view key) {
    std::string result;
    read_together([&](SettingsLookup& lookup) { result = lookup.value(key); });
    return result;
}

std::int32_t SettingsStore::int_value(std::string_view key) {
    const std::string text = value(key);
    return text.empty() ? 0 : parse_int32(text);
}

void SettingsStore::set(std::string_view key, std::string_view value) {
    check_value_length(key, value);
    const DirectoryLock lock(dir_);
    set(key, value, lock);
}

std::optional<std::string> SettingsStore::peek(std::string_view key) {
    return settings_value(read_content_or_empty(), key);
}

bool SettingsStore::holds_any(const std::vector<std::string>& keys) {
    const std::string content = read_content_or_empty();
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return settings_value(content, key).has_value(); });
}

void SettingsStore::set(std::string_view key, std::string_view value, const DirectoryLock& lock) {
    ensure_exists();
    const std::string old_content = read_content();
    std::string content;
    content.reserve(old_content.size() + key.size() + value.size() + 64);
    bool found = false;
    for (const std::string_view line : split_lines(old_content)) {
        if (has_key(line, key)) {
            append_entry(content, key, value);
            found = true;
        } else {
            content += line;
            content += "\r\n";
        }
    }
    if (!found) {
        append_entry(content, key, value);
    }
    write_content(content, lock);
}

void SettingsStore::set_int(std::string_view key, std::int32_t value) { set(key, std::to_string(value)); }

}  // namespace tarilon
