#include "entry/reload_codes.h"

#include "settings/list_file.h"

namespace tarilon {

void reload_codes(const std::filesystem::path& program_dir, EntryModel& budget, EntryModel& off_budget) {
    off_budget.clear_lists();
    budget.clear_lists();
    const std::string& b = list_suffix(AccountKind::Budget);
    const std::string& vb = list_suffix(AccountKind::OffBudget);
    off_budget.fill_names(read_list_file(names_file_path(program_dir, vb)));
    budget.fill_names(read_list_file(names_file_path(program_dir, b)));
    off_budget.fill_codes(read_list_file(codes_file_path(program_dir, vb)));
    budget.fill_codes(read_list_file(codes_file_path(program_dir, b)));
}

}  // namespace tarilon
