// Filling the source-name and code lists of both tabs from the list files.
#pragma once

#include <filesystem>

#include "entry/entry_model.h"

namespace tarilon {

// Empties the lists of both tabs, then reads the off-budget names, the budget
// names, the off-budget codes and the budget codes into their boxes. A file
// that cannot be read leaves its own boxes empty; the failures are then thrown
// as one Error, a line each (Msg::FileReadFailed) in the order of reading.
void reload_codes(const std::filesystem::path& program_dir, EntryModel& budget, EntryModel& off_budget);

}  // namespace tarilon
