#include "journal/settings_snapshot.h"

#include <map>
#include <system_error>

#include "files/file_bytes.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace tarilon {

namespace {

constexpr std::size_t kMaxValueLength = 10000;

// As the store reads the file: a line ends at LF, a CR right before it
// belonging to the line break; the key is the text before the first "=".
std::string first_value(std::string_view content, std::string_view key) {
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos) {
            end = content.size();
        } else if (end > start && content[end - 1] == '\r') {
            --end;
        }
        const std::string_view line = content.substr(start, end - start);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && line.substr(0, eq) == key) {
            return std::string(line.substr(eq + 1, kMaxValueLength));
        }
        start = next;
    }
    return {};
}

}  // namespace

std::vector<std::string> document_setting_keys(AccountKind kind) {
    std::vector<std::string> keys;
    keys.emplace_back(keys::kIstSeparator);
    const std::string& prefix = settings_key_prefix(kind);
    for (const std::string_view suffix : keys::kRequisiteSuffixes) {
        keys.push_back(keys::requisite(prefix, suffix));
    }
    for (const std::string_view option : {keys::kInnType, keys::kSummType, keys::kBicType, keys::kFontSize,
                                          keys::kShowPrivate, keys::kIstSumm, keys::kShowBic, keys::kShowFon}) {
        keys.emplace_back(option);
    }
    return keys;
}

std::vector<SettingText> settings_from_content(std::string_view content, const std::vector<std::string>& keys) {
    std::vector<SettingText> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        out.emplace_back(key, first_value(content, key));
    }
    return out;
}

std::vector<SettingText> read_document_settings(const std::filesystem::path& settings_file, AccountKind kind) {
    std::string content;
    try {
        content = read_file_bytes(settings_file, kMaxSettingsFileSize);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory) {
            throw settings_io_error(e.code());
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
