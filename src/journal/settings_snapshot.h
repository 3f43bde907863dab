// The requisites and options a document of one kind reads, as settings.ini holds them now.
#pragma once

#include <filesystem>
#include <vector>

#include "core/account_kind.h"
#include "settings/document_settings.h"
#include "settings/organisations.h"

namespace tarilon {

// The texts of document_setting_keys(kind) in the file at `settings_file`, as
// the settings store reads them; unlike the store, adds nothing to the file,
// and a missing file holds no key. Throws Error with the system's I/O message
// when the file cannot be read.
std::vector<SettingText> stored_document_settings(const std::filesystem::path& settings_file, AccountKind kind);

// The texts of document_setting_keys(kind) a slip of `organisation` is filled
// from now: the kind's requisites from the organisation's own file
// (settings.ini for the first), the separator and the options from
// settings.ini of `dir`. Adds nothing, as above; a file missing holds no key.
std::vector<SettingText> stored_document_settings(const std::filesystem::path& dir, const Organisation& organisation,
                                                  AccountKind kind);

// Whether the recorded texts differ from the current ones: a key whose value
// differs, or that only one of them has with a non-empty value.
bool settings_differ(const std::vector<SettingText>& recorded, const std::vector<SettingText>& current);

}  // namespace tarilon
