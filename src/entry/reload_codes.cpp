#include "entry/reload_codes.h"

#include <functional>

#include "core/error.h"
#include "settings/list_file.h"

namespace tarilon {

void reload_codes(const std::filesystem::path& program_dir, EntryModel& budget, EntryModel& off_budget) {
    off_budget.clear_lists();
    budget.clear_lists();
    // Each file on its own: a copy of the program that lacks one kind's files
    // still offers the other kind's lists.
    std::string failures;
    const auto read = [&](const std::filesystem::path& path,
                          const std::function<void(const std::vector<std::string>&)>& fill) {
        try {
            fill(read_list_file(path));
        } catch (const Error& error) {
            if (!failures.empty()) {
                failures = error_box_text(failures) + '\n';
            }
            failures += error.what();
        }
    };
    const std::string& b = list_suffix(AccountKind::Budget);
    const std::string& vb = list_suffix(AccountKind::OffBudget);
    read(names_file_path(program_dir, vb), [&](const auto& names) { off_budget.fill_names(names); });
    read(names_file_path(program_dir, b), [&](const auto& names) { budget.fill_names(names); });
    read(codes_file_path(program_dir, vb), [&](const auto& codes) { off_budget.fill_codes(codes); });
    read(codes_file_path(program_dir, b), [&](const auto& codes) { budget.fill_codes(codes); });
    if (!failures.empty()) {
        throw Error(failures);
    }
}

}  // namespace tarilon
