#include "journal/settings_snapshot.h"

#include <map>
#include <system_error>

#include "files/file_bytes.h"
#include "files/file_error.h"
#include "settings/settings_store.h"

namespace tarilon {

std::vector<SettingText> stored_document_settings(const std::filesystem::path& settings_file, AccountKind kind) {
    std::string content;
    try {
        content = read_file_bytes(settings_file, kMaxSettingsFileSize);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory) {
            throw file_failed(settings_file, e.code(), FileAccess::Read);
        }
    }
    return settings_from_content(content, document_setting_keys(kind));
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
