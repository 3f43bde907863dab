#include "settings/deposit_templates.h"

#include <algorithm>
#include <system_error>

#include "files/atomic_file.h"
#include "files/dir_lock.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "settings/list_file.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "text/spaces.h"

namespace tarilon {

namespace {

constexpr std::string_view kKind = "kind";
constexpr std::array<std::string_view, 3> kRowKeys = {"name", "code", "amount"};

std::string one_line(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

bool has_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string& row_field(DepositSource& row, std::size_t field) {
    return field == 0 ? row.source_name : field == 1 ? row.source_code : row.amount_text;
}

std::size_t find_index(const std::vector<DepositTemplate>& templates, std::string_view name) {
    const std::string wanted = lower_cp1251(trim_spaces(name));
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (lower_cp1251(templates[i].name) == wanted) {
            return i;
        }
    }
    return templates.size();
}

}  // namespace

std::filesystem::path templates_file(const std::filesystem::path& dir, const Organisation& organisation) {
    if (organisation.is_first()) {
        return dir / "templates.txt";
    }
    const std::string utf8 = cp1251_to_utf8(organisation.id + ".templates.txt");
    return dir / kOrganisationsFolder / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string templates_content(const std::vector<DepositTemplate>& templates) {
    std::string out;
    for (const DepositTemplate& t : templates) {
        out += "[" + one_line(t.name) + "]\r\n";
        out += std::string(kKind) + "=" + (t.kind == AccountKind::Budget ? "budget" : "offbudget") + "\r\n";
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            DepositSource row = t.rows[r];
            for (std::size_t f = 0; f < kRowKeys.size(); ++f) {
                const std::string& value = row_field(row, f);
                if (!value.empty()) {
                    out += std::string(kRowKeys[f]) + std::to_string(r + 1) + "=" + one_line(value) + "\r\n";
                }
            }
        }
    }
    return out;
}

std::vector<DepositTemplate> parse_templates(std::string_view content, const std::filesystem::path& file) {
    std::vector<DepositTemplate> out;
    std::vector<bool> kind_given;
    const std::vector<std::string> lines = split_list(std::string(content));
    const auto damaged = [&](std::size_t line) {
        return Error(message(Msg::TemplatesDamaged, {path_text(file), std::to_string(line + 1)}));
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (trim_spaces(line).empty()) {
            continue;
        }
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']' || out.size() == kMaxTemplates ||
                (!kind_given.empty() && !kind_given.back())) {
                throw damaged(n);
            }
            const std::string name = line.substr(1, line.size() - 2);
            if (trim_spaces(name) != name || name.size() > kMaxTemplateName || has_control(name) ||
                find_index(out, name) != out.size()) {
                throw damaged(n);
            }
            out.push_back(DepositTemplate{name, AccountKind::Budget, {}});
            kind_given.push_back(false);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (out.empty() || eq == std::string::npos || line.size() - eq - 1 > kMaxSettingsValueLength) {
            throw damaged(n);
        }
        const std::string_view key = std::string_view(line).substr(0, eq);
        const std::string value = line.substr(eq + 1);
        DepositTemplate& t = out.back();
        if (key == kKind) {
            if (kind_given.back() || (value != "budget" && value != "offbudget")) {
                throw damaged(n);
            }
            t.kind = value == "budget" ? AccountKind::Budget : AccountKind::OffBudget;
            kind_given.back() = true;
            continue;
        }
        bool known = false;
        for (std::size_t f = 0; f < kRowKeys.size() && !known; ++f) {
            if (key.size() == kRowKeys[f].size() + 1 && key.starts_with(kRowKeys[f]) && key.back() >= '1' &&
                key.back() <= '4') {
                row_field(t.rows[static_cast<std::size_t>(key.back() - '1')], f) = value;
                known = true;
            }
        }
        if (!known) {
            throw damaged(n);
        }
    }
    if (!kind_given.empty() && !kind_given.back()) {
        throw damaged(lines.size() - 1);
    }
    return out;
}

TemplateStore::TemplateStore(std::filesystem::path dir, const Organisation& organisation)
    : dir_(std::move(dir)), file_(templates_file(dir_, organisation)) {}

std::vector<DepositTemplate> TemplateStore::read() const {
    std::string content;
    try {
        content = read_file_bytes(file_, kMaxSettingsFileSize);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) {
            return {};
        }
        throw file_failed(file_, e.code(), FileAccess::Read);
    }
    return parse_templates(content, file_);
}

void TemplateStore::write(const std::vector<DepositTemplate>& templates) const {
    const std::string content = templates_content(templates);
    if (content.size() > kMaxSettingsFileSize) {
        throw Error(message(Msg::SaveTooLarge, {path_text(file_), "4"}));
    }
    try {
        std::filesystem::create_directories(file_.parent_path());
        const DirectoryLock lock(dir_);
        write_file_atomically(file_, content, &lock);
    } catch (const std::system_error& e) {
        throw file_failed(file_, e.code(), FileAccess::Write);
    }
}

std::vector<DepositTemplate> TemplateStore::list() const { return read(); }

std::string TemplateStore::checked_name(std::string_view name) {
    const std::string_view trimmed = trim_spaces(name);
    if (trimmed.empty()) {
        throw Error(message(Msg::TemplateNameEmpty));
    }
    if (trimmed.size() > kMaxTemplateName) {
        throw Error(message(Msg::TemplateNameTooLong, {std::to_string(kMaxTemplateName)}));
    }
    if (has_control(trimmed)) {
        throw Error(message(Msg::OrganisationNameControl));
    }
    return std::string(trimmed);
}

bool TemplateStore::has(std::string_view name) const {
    const std::vector<DepositTemplate> templates = read();
    return find_index(templates, name) != templates.size();
}

void TemplateStore::save(DepositTemplate saved) {
    saved.name = checked_name(saved.name);
    std::vector<DepositTemplate> templates = read();
    const std::size_t at = find_index(templates, saved.name);
    if (at == templates.size()) {
        if (templates.size() == kMaxTemplates) {
            throw Error(message(Msg::TemplatesFull, {std::to_string(kMaxTemplates)}));
        }
        templates.push_back(std::move(saved));
    } else {
        templates[at] = std::move(saved);
    }
    write(templates);
}

void TemplateStore::rename(std::string_view name, std::string_view new_name) {
    const std::string checked = checked_name(new_name);
    std::vector<DepositTemplate> templates = read();
    const std::size_t at = find_index(templates, name);
    if (at == templates.size()) {
        return;
    }
    const std::size_t taken = find_index(templates, checked);
    if (taken != templates.size() && taken != at) {
        throw Error(message(Msg::TemplateExists, {checked}));
    }
    templates[at].name = checked;
    write(templates);
}

void TemplateStore::remove(std::string_view name) {
    std::vector<DepositTemplate> templates = read();
    const std::size_t at = find_index(templates, name);
    if (at != templates.size()) {
        templates.erase(templates.begin() + static_cast<std::ptrdiff_t>(at));
        write(templates);
    }
}

}  // namespace tarilon
