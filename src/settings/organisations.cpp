#include "settings/organisations.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "core/error.h"
#include "files/atomic_file.h"
#include "files/dir_lock.h"
#include "files/file_error.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "text/spaces.h"

namespace tarilon {
namespace {

// The name a removed organisation's file is kept under, beside the others:
// "<id>.removed", which no listing reads and no new organisation's id takes.
constexpr const char* kRemovedSuffix = ".removed";

std::filesystem::path path_of_cp1251(std::string_view cp1251) {
    const std::string utf8 = cp1251_to_utf8(cp1251);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string cp1251_of_path(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return utf8_to_cp1251(std::string(utf8.begin(), utf8.end()));
}

bool same_ignoring_case(std::string_view a, std::string_view b) { return lower_cp1251(a) == lower_cp1251(b); }

// The device names Windows keeps for itself, whatever the extension after them.
bool is_device_name(std::string_view stem) {
    const std::string base = lower_cp1251(stem.substr(0, stem.find('.')));
    // Windows drops blanks before the extension too: "CON .txt" is CON.
    const std::string_view b = trim_spaces(base);
    static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
    if (std::find(kDevices.begin(), kDevices.end(), b) != kDevices.end()) {
        return true;
    }
    if (b.size() == 4 && (b.starts_with("com") || b.starts_with("lpt"))) {
        const auto digit = static_cast<unsigned char>(b[3]);
        // 0xB9 is "№" in Windows-1251, no superscript; the superscript digits
        // Windows also counts have no Windows-1251 code either.
        return digit >= '0' && digit <= '9';
    }
    return false;
}

// The longest file name stem, in UTF-8 bytes: file systems allow 255 bytes
// for a whole name, and the stem gets " (n)", ".ini" and a save's temporary
// name ("." + name + "." + ten hex digits) around it.
constexpr std::size_t kMaxStemBytes = 200;

// The stem cut to kMaxStemBytes of UTF-8 at a character's end.
void cut_to_file_name_limit(std::string& stem) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        bytes += cp1251_to_utf8(std::string_view(stem).substr(i, 1)).size();
        if (bytes > kMaxStemBytes) {
            stem.resize(i);
            return;
        }
    }
}

[[noreturn]] void missing(std::string_view id) { throw Error(message(Msg::OrganisationRemoved, {id})); }

}  // namespace

const std::string& default_first_organisation_name() {
    static const std::string name = utf8_to_cp1251("Основная организация");
    return name;
}

std::string organisation_file_stem(std::string_view name) {
    std::string stem(trim_spaces(name));
    cut_to_file_name_limit(stem);
    for (char& c : stem) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) {
        stem.pop_back();
    }
    if (stem.empty()) {
        return "_";
    }
    if (stem.front() == '.') {
        stem.front() = '_';
    }
    if (is_device_name(stem)) {
        stem.insert(stem.begin(), '_');
    }
    return stem;
}

OrganisationStore::OrganisationStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path OrganisationStore::folder() const { return dir_ / kOrganisationsFolder; }

Organisation OrganisationStore::first() const {
    Organisation org;
    org.file = dir_ / "settings.ini";
    SettingsStore store(dir_);
    const std::optional<std::string> name = store.peek(kOrganisationNameKey);
    org.name =
        name && !trim_spaces(*name).empty() ? std::string(trim_spaces(*name)) : default_first_organisation_name();
    return org;
}

std::vector<Organisation> OrganisationStore::further() const {
    std::vector<Organisation> orgs;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder(), ec);
    if (ec) {
        // No folder is no further organisation; any other failure is the system's.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
            return orgs;
        }
        throw file_failed(folder(), ec, FileAccess::Read);
    }
    for (const std::filesystem::directory_entry& entry : it) {
        const std::filesystem::path& path = entry.path();
        const std::string file_name = cp1251_of_path(path.filename());
        // Hidden files are the temporary files of saves under way.
        if (file_name.empty() || file_name.front() == '.' || lower_cp1251(cp1251_of_path(path.extension())) != ".ini" ||
            !entry.is_regular_file(ec)) {
            continue;
        }
        Organisation org;
        org.id = cp1251_of_path(path.stem());
        org.file = path;
        const std::optional<std::string> name = SettingsStore(dir_, path).peek(kOrganisationNameKey);
        org.name = name && !trim_spaces(*name).empty() ? std::string(trim_spaces(*name)) : org.id;
        orgs.push_back(std::move(org));
    }
    std::sort(orgs.begin(), orgs.end(), [](const Organisation& a, const Organisation& b) {
        const std::string la = lower_cp1251(a.name);
        const std::string lb = lower_cp1251(b.name);
        return la != lb ? la < lb : a.id < b.id;
    });
    return orgs;
}

std::vector<Organisation> OrganisationStore::list() const {
    std::vector<Organisation> orgs{first()};
    std::vector<Organisation> rest = further();
    orgs.insert(orgs.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return orgs;
}

std::optional<Organisation> OrganisationStore::find_id(std::string_view id) const {
    if (id.empty()) {
        return first();
    }
    for (Organisation& org : further()) {
        if (org.id == id) {
            return std::move(org);
        }
    }
    return std::nullopt;
}

std::optional<Organisation> OrganisationStore::find_name(std::string_view name) const {
    const std::string_view wanted = trim_spaces(name);
    for (Organisation& org : list()) {
        if (same_ignoring_case(org.name, wanted)) {
            return std::move(org);
        }
    }
    return std::nullopt;
}

std::string OrganisationStore::checked_name(std::string_view name, std::optional<std::string_view> except_id) const {
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) {
            throw Error(message(Msg::OrganisationNameControl));
        }
    }
    const std::string_view clean = trim_spaces(name);
    if (clean.empty()) {
        throw Error(message(Msg::OrganisationNameEmpty));
    }
    if (clean.size() > kMaxOrganisationName) {
        throw Error(message(Msg::OrganisationNameTooLong, {std::to_string(kMaxOrganisationName)}));
    }
    for (const Organisation& org : list()) {
        if ((!except_id || org.id != *except_id) && same_ignoring_case(org.name, clean)) {
            throw Error(message(Msg::OrganisationExists, {org.name}));
        }
    }
    return std::string(clean);
}

Organisation OrganisationStore::add(std::string_view name) {
    const DirectoryLock lock(dir_);
    Organisation org;
    org.name = checked_name(name);
    std::error_code ec;
    std::filesystem::create_directory(folder(), ec);
    if (ec) {
        // A file in the folder's place: the system says only that it exists.
        std::error_code status_ec;
        if (ec == std::errc::file_exists && !std::filesystem::is_directory(folder(), status_ec)) {
            ec = std::make_error_code(std::errc::not_a_directory);
        }
        throw file_failed(folder(), ec, FileAccess::Write);
    }
    // A name of its own, also against a file whose name differs only in case
    // (one file on Windows) or that no longer matches its renamed organisation.
    const std::string stem = organisation_file_stem(org.name);
    std::vector<std::string> taken;
    for (const Organisation& other : further()) {
        taken.push_back(lower_cp1251(other.id));
    }
    // Nor the id of a removed one, whose slips the journal keeps under it.
    const auto used = [&](const std::string& id) {
        return std::find(taken.begin(), taken.end(), lower_cp1251(id)) != taken.end() ||
               std::filesystem::exists(std::filesystem::symlink_status(folder() / path_of_cp1251(id + ".ini"), ec)) ||
               std::filesystem::exists(
                   std::filesystem::symlink_status(folder() / path_of_cp1251(id + kRemovedSuffix), ec));
    };
    org.id = stem;
    for (int n = 2; used(org.id); ++n) {
        org.id = stem + " (" + std::to_string(n) + ")";
    }
    org.file = folder() / path_of_cp1251(org.id + ".ini");
    std::string content(kOrganisationNameKey);
    content += '=';
    content += org.name;
    content += "\r\n";
    try {
        write_file_atomically(org.file, content, &lock);
    } catch (const std::system_error& e) {
        throw file_failed(org.file, e.code(), FileAccess::Write);
    }
    return org;
}

void OrganisationStore::rename(std::string_view id, std::string_view new_name) {
    const DirectoryLock lock(dir_);
    const std::optional<Organisation> org = find_id(id);
    if (!org) {
        missing(id);
    }
    const std::string name = checked_name(new_name, id);
    requisites(*org).set(kOrganisationNameKey, name, lock);
}

void OrganisationStore::remove(std::string_view id) {
    if (id.empty()) {
        throw Error(message(Msg::FirstOrganisationKept));
    }
    const DirectoryLock lock(dir_);
    const std::optional<Organisation> org = find_id(id);
    if (!org) {
        missing(id);
    }
    // The file becomes the mark that the id was used, in one step: a new
    // organisation never takes the id, so never the removed one's slips.
    std::error_code ec;
    std::filesystem::rename(org->file, folder() / path_of_cp1251(org->id + kRemovedSuffix), ec);
    if (ec) {
        throw file_failed(org->file, ec, FileAccess::Write);
    }
    SettingsStore settings(dir_);
    if (settings.peek(kCurrentOrganisationKey) == std::optional<std::string>(id)) {
        settings.set(kCurrentOrganisationKey, "", lock);
    }
}

Organisation OrganisationStore::current() const {
    const std::optional<std::string> id = SettingsStore(dir_).peek(kCurrentOrganisationKey);
    if (id && !id->empty()) {
        if (std::optional<Organisation> org = find_id(*id)) {
            return std::move(*org);
        }
    }
    return first();
}

void OrganisationStore::set_current(std::string_view id) {
    SettingsStore settings(dir_);
    // Choosing the one already stored writes nothing.
    if (settings.peek(kCurrentOrganisationKey).value_or("") == id) {
        return;
    }
    settings.set(kCurrentOrganisationKey, id);
}

SettingsStore OrganisationStore::requisites(const Organisation& organisation) const {
    return organisation.is_first() ? SettingsStore(dir_) : SettingsStore(dir_, organisation.file);
}

}  // namespace tarilon
