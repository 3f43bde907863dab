// A slip made now as the journal records it, and the journal's word on its number.
#pragma once

#include <filesystem>

#include "document/slip.h"
#include "journal/journal_entry.h"

namespace tarilon {

// The entry of the slip before it leaves the program: its entry, organisation,
// decimal separator and the settings texts it was made from. The time, the way
// out and the copies are set when it is recorded.
JournalEntry journal_draft(const Slip& slip);

// Whether the journal of `dir` holds a slip of the slip's organisation with
// its number in its year: false for an unnumbered slip, one without a total,
// and where the journal cannot be read (recording the slip says what is wrong).
bool number_taken(const std::filesystem::path& dir, const Slip& slip);

// The free number to offer instead of a taken one: one more than the highest
// of the slip's organisation in its year (JournalStore::next_number).
int next_free_number(const std::filesystem::path& dir, const Slip& slip);

}  // namespace tarilon
