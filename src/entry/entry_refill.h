// Putting a recorded entry back into a tab as the user would choose and type it.
#pragma once

#include <array>

#include "core/deposit_entry.h"
#include "entry/entry_model.h"

namespace tarilon {

// The amounts emptied first; then row by row the source name and the code
// chosen from their lists where they are entries (typed otherwise), the amount
// typed (a third decimal rounded half away from zero); then the date, and the
// total and the words where they differ from those computed. Every change runs
// its handlers; a text that is no amount becomes its box's problem.
void refill_entry(EntryModel& model, const DepositEntry& entry);

// The four rows alone, as refill_entry puts them back; the date stays, and
// the total and the words are those the rows give.
void refill_rows(EntryModel& model, const std::array<DepositSource, 4>& rows);

}  // namespace tarilon
