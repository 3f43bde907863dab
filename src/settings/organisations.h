// The organisations whose slips the program fills: the first in settings.ini, each further one in a file of org/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_store.h"

namespace tarilon {

// The longest name of an organisation, in characters.
inline constexpr std::size_t kMaxOrganisationName = 100;

// The folder of the further organisations' files, inside the files' folder.
inline constexpr const char* kOrganisationsFolder = "org";

// The key of the display name, in settings.ini for the first organisation and
// in its own file for each further one.
inline constexpr std::string_view kOrganisationNameKey = "org_name";
// The key of settings.ini that keeps the organisation chosen in the main window.
inline constexpr std::string_view kCurrentOrganisationKey = "org_current";

// Texts are Windows-1251.
struct Organisation {
    // "" for the first; otherwise the name of its file without ".ini", which
    // stays when the organisation is renamed, so that the journal's slips keep
    // belonging to it.
    std::string id;
    std::string name;
    std::filesystem::path file;

    bool is_first() const { return id.empty(); }
};

// "Основная организация": the first organisation's name until it is given one.
const std::string& default_first_organisation_name();

// The file name (without ".ini") an organisation of this name is kept in:
// the name made safe for Windows and Linux (see docs/files.md), cut to at
// most 200 bytes of UTF-8 so that every file name made from it fits.
std::string organisation_file_stem(std::string_view name);

// Works on the files of `dir` every time it is asked; keeps nothing. Every
// change holds the folder's lock for its whole read-check-write. A failure of
// a file, or a name refused, throws Error.
class OrganisationStore {
public:
    explicit OrganisationStore(std::filesystem::path dir);

    // The first, then the others by name, ignoring case. Reads settings.ini
    // without adding anything to it. A file of org/ without a name shows the
    // name of its file.
    std::vector<Organisation> list() const;

    // The organisation of that id; nullopt for one that is not there (removed).
    std::optional<Organisation> find_id(std::string_view id) const;
    // The organisation of that name, ignoring case and the blanks around it.
    std::optional<Organisation> find_name(std::string_view name) const;

    // The name as it would be stored (the blanks around it dropped), or Error:
    // "Укажите название организации", longer than 100 characters, a control
    // character, or the name of another organisation than `except_id`.
    std::string checked_name(std::string_view name, std::optional<std::string_view> except_id = std::nullopt) const;

    // A new organisation with no requisites yet, in a new file of org/.
    Organisation add(std::string_view name);
    // Gives the organisation another name; its file and its requisites stay.
    void rename(std::string_view id, std::string_view new_name);
    // Removes a further organisation: its file is kept as "<id>.removed", so
    // that no organisation added later gets its id (and its journal's slips);
    // the first cannot be removed. The choice of the main window falls back
    // to the first when it was this one.
    void remove(std::string_view id);

    // The organisation chosen in the main window: the first when none is
    // stored, or when the stored one is gone.
    Organisation current() const;
    void set_current(std::string_view id);

    // The store of the organisation's requisites: settings.ini for the first,
    // its own file for the others.
    SettingsStore requisites(const Organisation& organisation) const;

private:
    std::filesystem::path folder() const;
    std::vector<Organisation> further() const;
    Organisation first() const;

    std::filesystem::path dir_;
};

}  // namespace tarilon
