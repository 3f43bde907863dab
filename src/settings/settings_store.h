// The settings file "settings.ini" of the program directory: key=value lines read and written without a cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/error.h"

namespace tarilon {

class DirectoryLock;

// The largest settings file the store reads or writes.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{4} << 20;

// The longest value a read gives: a longer one is cut to this many characters.
inline constexpr std::size_t kMaxSettingsValueLength = 10000;

// The value of the first line of this key in the content of a settings file:
// a line ends at LF (a CR right before it belongs to the line break), its key
// is the text before its first "=", its value the rest, cut to
// kMaxSettingsValueLength. Nothing when no line has the key.
std::optional<std::string> settings_value(std::string_view content, std::string_view key);

// The values of one content of the settings file, as SettingsStore::value
// gives them, noting the keys the content lacks in the order asked.
class SettingsLookup {
public:
    explicit SettingsLookup(std::string content) : content_(std::move(content)) {}

    // The key's value; for a key the content lacks, keys::absent_value (the
    // empty text for all but ist_separator).
    std::string value(std::string_view key);
    // The value as an integer: 0 for the empty text; a text that is no
    // integer throws Error(Msg::NotAnInteger, the text).
    std::int32_t int_value(std::string_view key);

    const std::string& content() const { return content_; }
    const std::vector<std::string>& absent() const { return absent_; }

private:
    std::string content_;
    std::vector<std::string> absent_;
};

// Every call reads or replaces the file itself; nothing is cached. Keys and
// values are Windows-1251 bytes, compared as they are. Every change (a save, a
// read that adds a key) is a read-modify-write under the directory's lock. A
// failure throws Error(Msg::FileReadFailed, FileWriteFailed, NotARegularFile or
// FileTooLarge) naming the file.
class SettingsStore {
public:
    explicit SettingsStore(const std::filesystem::path& program_dir);
    // Another file of the same form (an organisation's requisites), changed
    // under the lock of `lock_dir`. It is never created: where it is gone,
    // every call throws Error(Msg::FileReadFailed) with Msg::ReasonNotFound.
    SettingsStore(const std::filesystem::path& lock_dir, std::filesystem::path file);

    const std::filesystem::path& file_path() const { return path_; }

    // Creates the settings file, empty, when there is none.
    void ensure_exists();
    // Appends the line key=value, creating the file when there is none; looks
    // for no existing entry.
    void append(std::string_view key, std::string_view value);
    // The value of the first entry with this key, cut to kMaxSettingsValueLength;
    // for a key the file lacks, keys::absent_value, and "key=<that value>" is
    // appended (in a folder the user may not write, nothing is).
    std::string value(std::string_view key);
    // The value as an integer: 0 for the empty text; a text that is no integer
    // throws Error(Msg::NotAnInteger, the text).
    std::int32_t int_value(std::string_view key);
    // Gives every entry with this key the value, or appends key=value; the
    // other lines stay in their order, every line ends with CR LF, the file is
    // replaced in one step. A value longer than kMaxSettingsValueLength is
    // refused (Error(Msg::ValueTooLong)).
    void set(std::string_view key, std::string_view value);
    void set_int(std::string_view key, std::int32_t value);
    // set for a caller that holds the lock of the files' folder already.
    void set(std::string_view key, std::string_view value, const DirectoryLock& held);

    // The value of the first entry with this key, or nullopt when there is
    // none (or no file); unlike value, adds nothing.
    std::optional<std::string> peek(std::string_view key);
    // Whether the file holds an entry of any of these keys, read once; adds nothing.
    bool holds_any(const std::vector<std::string>& keys);

    // Several keys read from one content of the file, so that their values
    // belong together; the keys it lacks are added as value() adds them, in
    // one replacement. `read` may run twice (again on the content read under
    // the lock); an Error from it still adds the keys asked for before it. A
    // full disk keeps the keys from being added but not the reading.
    void read_together(const std::function<void(SettingsLookup&)>& read);

private:
    std::string read_content();
    std::string read_content_or_empty();
    bool read_only_folder() const;
    static void check_value_length(std::string_view key, std::string_view value);
    void write_content(const std::string& content, const DirectoryLock& lock);
    void add_entries(std::string content, const std::vector<std::pair<std::string, std::string>>& entries,
                     const DirectoryLock& lock);

    std::filesystem::path dir_;
    std::filesystem::path path_;
    bool create_missing_ = true;
    std::error_code last_write_failure_;  // of the last write_content that failed
};

}  // namespace tarilon
