#include "journal/settings_snapshot.h"

#include <map>
#include <system_error>

#include "files/file_bytes.h"
#include "files/file_error.h"
#include "settings/settings_store.h"

namespace tarilon {

namespace {

std::string content_or_empty(const std::filesystem::path& file) {
    try {
        return read_file_bytes(file, kMaxSettingsFileSize);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory) {
            throw file_failed(file, e.code(), FileAccess::Read);
        }
    }
    return {};
}

}  // namespace

std::vector<SettingText> stored_document_settings(const std::filesystem::path& settings_file, AccountKind kind) {
    return settings_from_content(content_or_empty(settings_file), document_setting_keys(kind));
}

std::vector<SettingText> stored_document_settings(const std::filesystem::path& dir, const Organisation& organisation,
                                                  AccountKind kind) {
    std::vector<SettingText> texts = stored_document_settings(dir / "settings.ini", kind);
    if (organisation.is_first()) {
        return texts;
    }
    const std::vector<SettingText> own =
        settings_from_content(content_or_empty(organisation.file), document_setting_keys(kind));
    const std::string& prefix = settings_key_prefix(kind);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].first.starts_with(prefix)) {
            texts[i] = own[i];
        }
    }
    return texts;
}

bool settings_differ(const std::vector<SettingText>& recorded, const std::vector<SettingText>& current) {
    std::map<std::string, std::string> now(current.begin(), current.end());
    std::map<std::string, std::string> then(recorded.begin(), recorded.end());
    for (const auto& [key, value] : then) {
        const auto it = now.find(key);
        if ((it == now.end() ? std::string() : it->second) != value) {
            return true;
        }
    }
    for (const auto& [key, value] : now) {
        if (!then.contains(key) && !value.empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace tarilon
