// The requisites and options a document of one kind reads, as settings.ini holds them now.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/account_kind.h"
#include "journal/journal_entry.h"

namespace tarilon {

// The keys a document of the kind reads: the source separator, the kind's
// eight requisites and the eight shared options.
std::vector<std::string> document_setting_keys(AccountKind kind);

// The value of each key as the settings store would read it (the first line
// of that key, cut to 10000 characters; the empty text for a key the file
// lacks), from the file's content. Unlike the store, adds nothing to the file.
std::vector<SettingText> settings_from_content(std::string_view content, const std::vector<std::string>& keys);

// The same from the file at `settings_file`; a missing file holds no key.
// Throws Error with the system's I/O message when the file cannot be read.
std::vector<SettingText> read_document_settings(const std::filesystem::path& settings_file, AccountKind kind);

// Whether the recorded texts differ from the current ones: a key whose value
// differs, or that only one of them has with a non-empty value.
bool settings_differ(const std::vector<SettingText>& recorded, const std::vector<SettingText>& current);

}  // namespace tarilon
