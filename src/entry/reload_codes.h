// Filling the source-name and code lists of both tabs from the list files.
#pragma once

#include <filesystem>

#include "entry/entry_model.h"

namespace tarilon {

// Empties the lists of both tabs, then reads the off-budget names, the budget
// names, the off-budget codes and the budget codes, in this order, each into
// its four boxes, selecting the first entry of row 1 without notifying. A file
// that cannot be read leaves its own boxes empty and the others are read all
// the same; then the failures are thrown as one Error, the read failure of
// each file (Msg::FileReadFailed, its path) on a line of its own, in the order
// of reading, each but the last ended by a full stop as the error box ends one.
void reload_codes(const std::filesystem::path& program_dir, EntryModel& budget, EntryModel& off_budget);

}  // namespace tarilon
