// Saved deposits of an organisation ("Шаблоны"): a name, the kind and the four rows, in a file of their own.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/account_kind.h"
#include "core/deposit_entry.h"
#include "settings/organisations.h"

namespace tarilon {

inline constexpr std::size_t kMaxTemplates = 200;
inline constexpr std::size_t kMaxTemplateName = 100;

// Texts are Windows-1251.
struct DepositTemplate {
    std::string name;
    AccountKind kind = AccountKind::Budget;
    std::array<DepositSource, 4> rows;  // source name, code and amount as typed
};

// The file of the organisation's templates, beside its requisites:
// "templates.txt" for the first, "org/<id>.templates.txt" for a further one.
std::filesystem::path templates_file(const std::filesystem::path& dir, const Organisation& organisation);

// The file's content, Windows-1251 with CR LF: a line "[name]" a template,
// then "kind=budget" or "kind=offbudget" and "nameN=", "codeN=", "amountN="
// (N 1 to 4) of its rows that are not empty. A line break inside a text is
// written as a blank.
std::string templates_content(const std::vector<DepositTemplate>& templates);

// The templates of a content, in their order. Blank lines are skipped; a line
// break may be CR LF, CR or LF. Anything else than the lines above (a key
// before the first name, an unknown key or kind, a template without its kind,
// a name empty, too long, with a control character or twice ignoring case,
// more than kMaxTemplates, a value longer than the settings' limit) throws
// Error(Msg::TemplatesDamaged) naming `file` and the line.
std::vector<DepositTemplate> parse_templates(std::string_view content, const std::filesystem::path& file);

// Works on the file of one organisation each time it is asked; keeps nothing.
// A change holds the folder's lock for its read and write and replaces the
// file in one step, as every file of the program; a failure of the file
// throws its Error, and nothing changes.
class TemplateStore {
public:
    TemplateStore(std::filesystem::path dir, const Organisation& organisation);

    // No file: no templates.
    std::vector<DepositTemplate> list() const;
    // The name as it would be stored (blanks around it dropped), or Error: empty, too long, a control character.
    static std::string checked_name(std::string_view name);
    // Whether a template of that name (ignoring case) is there.
    bool has(std::string_view name) const;
    // Adds the template, or replaces the one of its name (ignoring case).
    void save(DepositTemplate saved);
    // Another name; Error where the new name is taken by another one.
    void rename(std::string_view name, std::string_view new_name);
    void remove(std::string_view name);

    const std::filesystem::path& file() const { return file_; }

private:
    std::vector<DepositTemplate> read() const;
    void write(const std::vector<DepositTemplate>& templates) const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

}  // namespace tarilon
