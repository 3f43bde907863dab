// Filling the source-name and code lists of both tabs from the list files.
#pragma once

#include <filesystem>

#include "entry/entry_model.h"

namespace tarilon {

// Empties the lists of both tabs, then reads the off-budget names, the budget
// names, the off-budget codes and the budget codes, in this order, each into
// its four boxes, selecting the first entry of row 1 without notifying. A file
// that cannot be read throws Error(Msg::FileReadFailed, its path): the boxes of
// the files read before it keep their entries, the later ones stay empty.
void reload_codes(const std::filesystem::path& program_dir, EntryModel& budget, EntryModel& off_budget);

}  // namespace tarilon
